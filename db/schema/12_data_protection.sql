-- The data-protection desk: the requests of persons about their data, the restriction of a
-- person's data (what sacramental registers keep is not erased, only restricted) and the
-- consent to keep contact data.
CREATE TABLE wnioski_ochrony_danych (
  wod_id INTEGER NOT NULL,
  wod_data DATE NOT NULL,
  wod_o_id INTEGER,
  wod_rodzaj SMALLINT NOT NULL,
  wod_odpowiedz VARCHAR(400),
  wod_data_odp DATE,
  wod_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_wnioski_ochrony_danych PRIMARY KEY (wod_id),
  -- 1 dostęp, 2 sprostowanie, 3 usunięcie, 4 ograniczenie, 5 sprzeciw
  CONSTRAINT ck_wod_rodzaj CHECK (wod_rodzaj BETWEEN 1 AND 5),
  CONSTRAINT ck_wod_data_odp CHECK (wod_data_odp IS NULL OR wod_data_odp >= wod_data),
  -- A request stays when the person's record is erased.
  CONSTRAINT fk_wod_o FOREIGN KEY (wod_o_id) REFERENCES osoby (o_id) ON DELETE SET NULL
);
CREATE GENERATOR g_wnioski_ochrony_danych;

-- Restricted since (a date) upon a request; the consent to keep telephone, mobile and e-mail.
ALTER TABLE osoby ADD o_ogr_data DATE;
ALTER TABLE osoby ADD o_ogr_wod_id INTEGER;
ALTER TABLE osoby ADD o_zgoda_kontakt SMALLINT;
ALTER TABLE osoby ADD o_zgoda_kontakt_data DATE;
-- When the review of the card index last kept the person ("Zachowaj"): the review leaves it
-- out until it is changed again or the review's years have passed.
ALTER TABLE osoby ADD o_przeglad_zachowana TIMESTAMP;
ALTER TABLE osoby ADD CONSTRAINT fk_o_ogr_wod FOREIGN KEY (o_ogr_wod_id) REFERENCES wnioski_ochrony_danych (wod_id);

-- The parish's data controller and the diocesan data-protection inspector, as the data
-- report names them, and after how many years unchanged the review proposes a person.
CREATE TABLE ustawienia_ochrony_danych (
  uod_id INTEGER NOT NULL,
  uod_administrator VARCHAR(400),
  uod_inspektor VARCHAR(400),
  uod_lat_przegladu SMALLINT NOT NULL,
  CONSTRAINT pk_ustawienia_ochrony_danych PRIMARY KEY (uod_id),
  CONSTRAINT ck_uod_lat_przegladu CHECK (uod_lat_przegladu BETWEEN 1 AND 99)
);
