-- A series of Masses ordered at once (thirty Gregorian Masses, every week on one weekday,
-- every first Friday or Saturday): its intentions carry its key and their number in it, so
-- that it is moved or cancelled as one.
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

-- The fixed Mass hours of the parish's churches: on weekdays (0 Monday to Saturday, 1..6
-- one weekday) or on Sundays and holy days of obligation (7), kept from one day to another
-- (open when empty). A church left empty is the parish church.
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

-- The book of Mass intentions ("Księga Intencji"): every intention the parish accepts,
-- numbered within the calendar year it was entered in. The unique key over year and
-- number makes a second workstation that took the same number get the duplicate-key
-- message on saving. An intention is said in one of the parish's churches; several
-- collective ones ("zbiorowa") share one Mass; the Mass for the people ("za parafian") is
-- marked; one passed on to another priest or parish ("przekazana") records to whom, when and
-- whether the receipt was acknowledged, and leaves the parish's count.
CREATE TABLE intencje (
  int_id INTEGER NOT NULL,
  int_rok INTEGER NOT NULL,
  int_lp INTEGER NOT NULL,
  int_dt DATE NOT NULL,
  int_dt_odprawienia TIMESTAMP NOT NULL,
  int_tresc BLOB SUB_TYPE TEXT NOT NULL,
  int_zam_o_id INTEGER NOT NULL,
  int_ofiara NUMERIC(18,2),
  int_odpr_plan_kap_id INTEGER,
  int_odpr_fakt_kap_id INTEGER,
  int_odpr_goscinnie VARCHAR(40),
  int_notatka BLOB SUB_TYPE TEXT,
  int_kp_id INTEGER,
  int_f_zbiorowa SMALLINT DEFAULT 0 NOT NULL,
  int_f_pro_populo SMALLINT DEFAULT 0 NOT NULL,
  int_ser_id INTEGER,
  int_ser_nr INTEGER,
  int_przek_komu VARCHAR(80),
  int_przek_dt DATE,
  int_przek_f_potw SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT pk_intencje PRIMARY KEY (int_id),
  CONSTRAINT uq_intencje_rok_lp UNIQUE (int_rok, int_lp),
  CONSTRAINT fk_int_zam_o FOREIGN KEY (int_zam_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_int_plan_kap FOREIGN KEY (int_odpr_plan_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_int_fakt_kap FOREIGN KEY (int_odpr_fakt_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_int_kp FOREIGN KEY (int_kp_id) REFERENCES koscioly_parafii (kp_id),
  CONSTRAINT fk_int_ser FOREIGN KEY (int_ser_id) REFERENCES serie_intencji (ser_id)
);
CREATE GENERATOR g_intencje;

-- The prints choose intentions by the day of their Mass
-- (CAST(int_dt_odprawienia AS DATE) BETWEEN ...): an index on that very expression lets a
-- week be looked up instead of the whole book being read.
CREATE INDEX ix_intencje_dzien ON intencje COMPUTED BY (CAST(int_dt_odprawienia AS DATE));

-- The calendar and the account look up the intentions of a series and of a church.
CREATE INDEX ix_intencje_seria ON intencje (int_ser_id, int_ser_nr);
