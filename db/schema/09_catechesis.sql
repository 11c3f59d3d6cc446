-- Catechesis: groups preparing for First Communion (kind 101) and for confirmation (kind
-- 100), their participants, lessons, the attendance list of each lesson and the grades
-- given at it; and the register of premarital catechesis. Every reference has its foreign
-- key (Firebird indexes each), so deleting a row still in use is refused.
CREATE TABLE grupy_katechetyczne (
  gk_id INTEGER NOT NULL,
  gk_rktch_id INTEGER NOT NULL,
  gk_nazwa VARCHAR(64) NOT NULL,
  gk_prowadzacy VARCHAR(64) NOT NULL,
  gk_dt_zal DATE NOT NULL,
  gk_dt_rozw DATE,
  gk_f_aktywna SMALLINT NOT NULL,
  gk_notatka BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_grupy_katechetyczne PRIMARY KEY (gk_id),
  CONSTRAINT fk_gk_rktch FOREIGN KEY (gk_rktch_id) REFERENCES rodzaje_katechez (rktch_id)
);
CREATE GENERATOR g_grupy_katechetyczne;

CREATE TABLE uczestnictwa_osob_gk (
  uogk_id INTEGER NOT NULL,
  uogk_gk_id INTEGER NOT NULL,
  uogk_o_id INTEGER NOT NULL,
  uogk_own_id INTEGER,
  uogk_frekwencja_proc DOUBLE PRECISION,
  uogk_notatka BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_uczestnictwa_osob_gk PRIMARY KEY (uogk_id),
  CONSTRAINT fk_uogk_gk FOREIGN KEY (uogk_gk_id) REFERENCES grupy_katechetyczne (gk_id),
  CONSTRAINT fk_uogk_o FOREIGN KEY (uogk_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_uogk_own FOREIGN KEY (uogk_own_id) REFERENCES oceny_wyn_nauczania (own_id)
);
CREATE GENERATOR g_uczestnictwa_osob_gk;

CREATE TABLE lekcje (
  lek_id INTEGER NOT NULL,
  lek_temat VARCHAR(128) NOT NULL,
  lek_gk_id INTEGER NOT NULL,
  lek_nauczyciel VARCHAR(64) NOT NULL,
  lek_lktch_id INTEGER NOT NULL,
  lek_dt_rozp TIMESTAMP NOT NULL,
  lek_dt_zak TIMESTAMP,
  lek_f_przeprowadzono SMALLINT NOT NULL,
  CONSTRAINT pk_lekcje PRIMARY KEY (lek_id),
  CONSTRAINT fk_lek_gk FOREIGN KEY (lek_gk_id) REFERENCES grupy_katechetyczne (gk_id),
  CONSTRAINT fk_lek_lktch FOREIGN KEY (lek_lktch_id) REFERENCES lokale_katechetyczne (lktch_id)
);
CREATE GENERATOR g_lekcje;

-- One row per participant and lesson: two workstations filling the same list cannot make
-- a participant's row twice.
CREATE TABLE uczestnictwa_os_lek (
  uol_id INTEGER NOT NULL,
  uol_lek_id INTEGER NOT NULL,
  uol_uogk_id INTEGER NOT NULL,
  uol_f_obecny SMALLINT NOT NULL,
  CONSTRAINT pk_uczestnictwa_os_lek PRIMARY KEY (uol_id),
  CONSTRAINT uq_uol_lek_uogk UNIQUE (uol_lek_id, uol_uogk_id),
  CONSTRAINT fk_uol_lek FOREIGN KEY (uol_lek_id) REFERENCES lekcje (lek_id),
  CONSTRAINT fk_uol_uogk FOREIGN KEY (uol_uogk_id) REFERENCES uczestnictwa_osob_gk (uogk_id)
);
CREATE GENERATOR g_uczestnictwa_os_lek;

CREATE TABLE oceny_uczestn_lekcji (
  oul_id INTEGER NOT NULL,
  oul_uol_id INTEGER NOT NULL,
  oul_own_id INTEGER NOT NULL,
  oul_opis VARCHAR(32),
  CONSTRAINT pk_oceny_uczestn_lekcji PRIMARY KEY (oul_id),
  CONSTRAINT fk_oul_uol FOREIGN KEY (oul_uol_id) REFERENCES uczestnictwa_os_lek (uol_id),
  CONSTRAINT fk_oul_own FOREIGN KEY (oul_own_id) REFERENCES oceny_wyn_nauczania (own_id)
);
CREATE GENERATOR g_oceny_uczestn_lekcji;

-- Premarital catechesis: a register numbered per year; the man or the woman may be
-- missing (not both: the program checks it).
CREATE TABLE katechezy_pslub (
  ktps_id INTEGER NOT NULL,
  ktps_rok INTEGER NOT NULL,
  ktps_lp INTEGER NOT NULL,
  ktps_dt DATE NOT NULL,
  ktps_ony_o_id INTEGER,
  ktps_ona_o_id INTEGER,
  ktps_prowadzacy VARCHAR(56) NOT NULL,
  ktps_dt_poczatku DATE,
  ktps_dt_konca DATE,
  ktps_f_ukonczono SMALLINT,
  ktps_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_katechezy_pslub PRIMARY KEY (ktps_id),
  CONSTRAINT uq_katechezy_pslub_rok_lp UNIQUE (ktps_rok, ktps_lp),
  CONSTRAINT fk_ktps_ony_o FOREIGN KEY (ktps_ony_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_ktps_ona_o FOREIGN KEY (ktps_ona_o_id) REFERENCES osoby (o_id)
);
CREATE GENERATOR g_katechezy_pslub;
CREATE INDEX ix_katechezy_pslub_poczatek ON katechezy_pslub (ktps_dt_poczatku);
