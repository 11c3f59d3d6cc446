-- The Mass calendar: the fixed Mass hours of the churches, series of Masses, and on each
-- intention its church, the collective and pro-populo marks, its series and its passing on.
CREATE TABLE serie_intencji (
  ser_id INTEGER NOT NULL,
  ser_rodzaj SMALLINT NOT NULL,
  ser_od DATE NOT NULL,
  ser_ile INTEGER NOT NULL,
  ser_godzina TIME NOT NULL,
  ser_dzien_tyg SMALLINT,
  ser_kp_id INTEGER,
  CONSTRAINT pk_serie_intencji PRIMARY KEY (ser_id),
  CONSTRAINT fk_ser_kp FOREIGN KEY (ser_kp_id) REFERENCES koscioly_parafii (kp_id),
  CONSTRAINT ck_ser_rodzaj CHECK (ser_rodzaj BETWEEN 1 AND 4)
);
CREATE GENERATOR g_serie_intencji;

CREATE TABLE godziny_mszy (
  gm_id INTEGER NOT NULL,
  gm_kp_id INTEGER,
  gm_dzien SMALLINT NOT NULL,
  gm_godzina TIME NOT NULL,
  gm_od DATE,
  gm_do DATE,
  CONSTRAINT pk_godziny_mszy PRIMARY KEY (gm_id),
  CONSTRAINT fk_gm_kp FOREIGN KEY (gm_kp_id) REFERENCES koscioly_parafii (kp_id),
  CONSTRAINT ck_gm_dzien CHECK (gm_dzien BETWEEN 0 AND 7)
);
CREATE GENERATOR g_godziny_mszy;

ALTER TABLE intencje
  ADD int_kp_id INTEGER,
  ADD int_f_zbiorowa SMALLINT DEFAULT 0 NOT NULL,
  ADD int_f_pro_populo SMALLINT DEFAULT 0 NOT NULL,
  ADD int_ser_id INTEGER,
  ADD int_ser_nr INTEGER,
  ADD int_przek_komu VARCHAR(80),
  ADD int_przek_dt DATE,
  ADD int_przek_f_potw SMALLINT DEFAULT 0 NOT NULL,
  ADD CONSTRAINT fk_int_kp FOREIGN KEY (int_kp_id) REFERENCES koscioly_parafii (kp_id),
  ADD CONSTRAINT fk_int_ser FOREIGN KEY (int_ser_id) REFERENCES serie_intencji (ser_id);

CREATE INDEX ix_intencje_seria ON intencje (int_ser_id, int_ser_nr);
