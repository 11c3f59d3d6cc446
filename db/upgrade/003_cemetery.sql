-- The parish cemetery (graves, their fees and burials, the kinds of graves): the same objects
-- as db/schema/11_cemetery.sql; their starter rows come in the next step.


-- Kinds of graves (a dictionary of the catalogue).
CREATE TABLE rodzaje_grobow (
  rgb_id INTEGER NOT NULL,
  rgb_nazwa VARCHAR(32) NOT NULL,
  rgb_lp INTEGER,
  rgb_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_rodzaje_grobow PRIMARY KEY (rgb_id)
);
CREATE GENERATOR g_rodzaje_grobow;

-- The cemetery's settings, one row: how many years a fee pays for unless told otherwise.
CREATE TABLE ustawienia_cmentarza (
  ucm_id INTEGER NOT NULL,
  ucm_lat_oplaty SMALLINT NOT NULL,
  ucm_kwota_oplaty NUMERIC(18,2),
  CONSTRAINT pk_ustawienia_cmentarza PRIMARY KEY (ucm_id),
  CONSTRAINT ck_ucm_lat_oplaty CHECK (ucm_lat_oplaty BETWEEN 1 AND 99)
);

-- A grave. State: 0 free, 1 reserved, 2 occupied, 3 to be closed, 4 closed. The holder
-- (dysponent) and a second holder are persons of the card index. The plan places the grave
-- at a column and row of its quarter's grid (by default its number and row).
CREATE TABLE groby (
  grb_id INTEGER NOT NULL,
  grb_mpz_id INTEGER NOT NULL,
  grb_kwatera VARCHAR(16) NOT NULL,
  grb_rzad INTEGER NOT NULL,
  grb_numer INTEGER NOT NULL,
  grb_rgb_id INTEGER,
  grb_miejsc SMALLINT NOT NULL,
  grb_stan SMALLINT NOT NULL,
  grb_dysp_o_id INTEGER,
  grb_dysp2_o_id INTEGER,
  grb_plan_x INTEGER,
  grb_plan_y INTEGER,
  grb_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_groby PRIMARY KEY (grb_id),
  CONSTRAINT uq_groby_miejsce UNIQUE (grb_mpz_id, grb_kwatera, grb_rzad, grb_numer),
  CONSTRAINT fk_grb_mpz FOREIGN KEY (grb_mpz_id) REFERENCES miejsca_spocz_zm (mpz_id),
  CONSTRAINT fk_grb_rgb FOREIGN KEY (grb_rgb_id) REFERENCES rodzaje_grobow (rgb_id),
  CONSTRAINT fk_grb_dysp_o FOREIGN KEY (grb_dysp_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_grb_dysp2_o FOREIGN KEY (grb_dysp2_o_id) REFERENCES osoby (o_id),
  CONSTRAINT ck_grb_stan CHECK (grb_stan BETWEEN 0 AND 4),
  CONSTRAINT ck_grb_miejsc CHECK (grb_miejsc BETWEEN 1 AND 99),
  CONSTRAINT ck_grb_rzad_numer CHECK (grb_rzad >= 1 AND grb_numer >= 1)
);
CREATE GENERATOR g_groby;

-- A fee paid for a grave, for the days from ozg_od to ozg_do (both included); the receipt
-- is numbered within the year it was paid in.
CREATE TABLE oplaty_za_groby (
  ozg_id INTEGER NOT NULL,
  ozg_grb_id INTEGER NOT NULL,
  ozg_od DATE NOT NULL,
  ozg_do DATE NOT NULL,
  ozg_kwota NUMERIC(18,2) NOT NULL,
  ozg_dt_wplaty DATE NOT NULL,
  ozg_rok INTEGER NOT NULL,
  ozg_nr INTEGER NOT NULL,
  ozg_wplacajacy_o_id INTEGER,
  ozg_uwagi VARCHAR(128),
  CONSTRAINT pk_oplaty_za_groby PRIMARY KEY (ozg_id),
  CONSTRAINT uq_oplaty_za_groby_rok_nr UNIQUE (ozg_rok, ozg_nr),
  CONSTRAINT fk_ozg_grb FOREIGN KEY (ozg_grb_id) REFERENCES groby (grb_id),
  CONSTRAINT fk_ozg_wplacajacy_o FOREIGN KEY (ozg_wplacajacy_o_id) REFERENCES osoby (o_id),
  CONSTRAINT ck_ozg_okres CHECK (ozg_do >= ozg_od),
  CONSTRAINT ck_ozg_kwota CHECK (ozg_kwota >= 0)
);
CREATE GENERATOR g_oplaty_za_groby;

-- Who lies in a grave: a death of the register, or for burials older than the register a
-- typed name with dates. An exhumed person no longer takes a place.
CREATE TABLE pochowani (
  pch_id INTEGER NOT NULL,
  pch_grb_id INTEGER NOT NULL,
  pch_zgn_id INTEGER,
  pch_nazwisko VARCHAR(64),
  pch_imiona VARCHAR(64),
  pch_dt_ur DATE,
  pch_dt_zgonu DATE,
  pch_dt_pochowania DATE,
  pch_dt_ekshumacji DATE,
  pch_dt_przeniesienia DATE,
  pch_przeniesiony_do VARCHAR(128),
  pch_uwagi VARCHAR(255),
  CONSTRAINT pk_pochowani PRIMARY KEY (pch_id),
  CONSTRAINT fk_pch_grb FOREIGN KEY (pch_grb_id) REFERENCES groby (grb_id),
  CONSTRAINT fk_pch_zgn FOREIGN KEY (pch_zgn_id) REFERENCES zgony (zgn_id),
  CONSTRAINT ck_pch_kto CHECK (pch_zgn_id IS NOT NULL OR pch_nazwisko IS NOT NULL)
);
CREATE GENERATOR g_pochowani;

CREATE INDEX ix_groby_kwatera ON groby (grb_kwatera, grb_rzad, grb_numer);
CREATE INDEX ix_oplaty_za_groby_do ON oplaty_za_groby (ozg_do);
CREATE INDEX ix_pochowani_nazwisko ON pochowani (pch_nazwisko);

CREATE EXCEPTION e_oplata_nakladajaca_sie
  'Okres opłaty nakłada się na okres innej opłaty za ten grób.';

SET TERM ^ ;

-- Two periods of one grave never share a day, whichever workstation writes them.
CREATE TRIGGER tr_ozg_okres FOR oplaty_za_groby
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM oplaty_za_groby
              WHERE ozg_grb_id = NEW.ozg_grb_id AND ozg_id <> NEW.ozg_id
                AND ozg_od <= NEW.ozg_do AND ozg_do >= NEW.ozg_od)) THEN
    EXCEPTION e_oplata_nakladajaca_sie;
END^

-- A burial makes a free or reserved grave occupied.
CREATE TRIGGER tr_pch_stan_grobu FOR pochowani
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.pch_dt_ekshumacji IS NULL) THEN
    UPDATE groby SET grb_stan = 2 WHERE grb_id = NEW.pch_grb_id AND grb_stan IN (0, 1);
END^

SET TERM ; ^
