-- The inventory book ("Księga Inwentarzowa"): land, buildings and equipment, each numbered
-- within its register year, and the book of offerings with their donors. Amounts and areas
-- are NUMERIC, exact to the grosz (a DOUBLE would store 0,10 inexactly). The unique keys over
-- year and number make a second workstation that took the same number get the duplicate-key
-- message on saving.
CREATE TABLE grunty (
  gru_id INTEGER NOT NULL,
  gru_rok INTEGER NOT NULL,
  gru_lp INTEGER NOT NULL,
  gru_dt_wpisu DATE NOT NULL,
  gru_rgr_id INTEGER NOT NULL,
  gru_powierzchnia NUMERIC(18,2) NOT NULL,
  gru_jmp_id INTEGER NOT NULL,
  gru_nazwa VARCHAR(32),
  gru_miejscowosc VARCHAR(64),
  gru_nr_dzialki VARCHAR(64),
  gru_nr_ks_wieczystej VARCHAR(64),
  gru_sad_rejestrowy VARCHAR(128),
  gru_wartosc_pocz NUMERIC(18,2),
  gru_wartosc_akt NUMERIC(18,2),
  gru_fwn_id INTEGER NOT NULL,
  gru_opis BLOB SUB_TYPE TEXT,
  gru_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_grunty PRIMARY KEY (gru_id),
  CONSTRAINT uq_grunty_rok_lp UNIQUE (gru_rok, gru_lp),
  CONSTRAINT fk_gru_rgr FOREIGN KEY (gru_rgr_id) REFERENCES rodzaje_gruntow (rgr_id),
  CONSTRAINT fk_gru_jmp FOREIGN KEY (gru_jmp_id) REFERENCES jednostki_pow (jmp_id),
  CONSTRAINT fk_gru_fwn FOREIGN KEY (gru_fwn_id) REFERENCES formy_wladania_nieru (fwn_id)
);
CREATE GENERATOR g_grunty;

-- A building's register year may be left empty (a new entry always gets one).
CREATE TABLE obiekty_budowlane (
  bud_id INTEGER NOT NULL,
  bud_rok INTEGER,
  bud_lp INTEGER NOT NULL,
  bud_dt_wpisu DATE NOT NULL,
  bud_nazwa VARCHAR(128) NOT NULL,
  bud_miejscowosc VARCHAR(64),
  bud_fob_id INTEGER NOT NULL,
  bud_rok_oddania INTEGER,
  bud_fwn_id INTEGER NOT NULL,
  bud_wartosc_akt NUMERIC(18,2),
  bud_watosc_pocz NUMERIC(18,2),
  bud_f_zabytek SMALLINT NOT NULL,
  bud_opis BLOB SUB_TYPE TEXT,
  bud_uwagi BLOB SUB_TYPE TEXT,
  bud_stn_id INTEGER,
  CONSTRAINT pk_obiekty_budowlane PRIMARY KEY (bud_id),
  CONSTRAINT uq_obiekty_budowlane_rok_lp UNIQUE (bud_rok, bud_lp),
  CONSTRAINT fk_bud_fob FOREIGN KEY (bud_fob_id) REFERENCES funkcja_obiektu_bud (fob_id),
  CONSTRAINT fk_bud_fwn FOREIGN KEY (bud_fwn_id) REFERENCES formy_wladania_nieru (fwn_id),
  CONSTRAINT fk_bud_stn FOREIGN KEY (bud_stn_id) REFERENCES stany_obiektu (stn_id)
);
CREATE GENERATOR g_obiekty_budowlane;

-- The marking names one item: a second item with the same marking (the same type code and
-- number in a year a century apart) is refused as a duplicate.
CREATE TABLE wyposazenie (
  wps_id INTEGER NOT NULL,
  wps_rok INTEGER NOT NULL,
  wps_lp INTEGER NOT NULL,
  wps_dt_wpisu DATE NOT NULL,
  wps_tpw_id INTEGER NOT NULL,
  wps_nazwa_wlasna VARCHAR(32),
  wps_model VARCHAR(32),
  wps_nr_seryjny VARCHAR(32),
  wps_oznaczenie VARCHAR(32) NOT NULL,
  wps_liczebnosc_zest INTEGER NOT NULL,
  wps_wartosc_pocz NUMERIC(18,2),
  wps_wartosc_akt NUMERIC(18,2),
  wps_lokalizacja VARCHAR(64),
  wps_dt_produkcji DATE,
  wps_nr_dok_nab VARCHAR(16),
  wps_dt_nabycia DATE,
  wps_dt_eksploat DATE,
  wps_stn_id INTEGER,
  wps_f_zabytek SMALLINT NOT NULL,
  wps_f_zlikwidowany SMALLINT NOT NULL,
  wps_przycz_likw VARCHAR(32),
  wps_opis BLOB SUB_TYPE TEXT,
  wps_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_wyposazenie PRIMARY KEY (wps_id),
  CONSTRAINT uq_wyposazenie_rok_lp UNIQUE (wps_rok, wps_lp),
  CONSTRAINT uq_wyposazenie_oznaczenie UNIQUE (wps_oznaczenie),
  CONSTRAINT ck_wyposazenie_liczebnosc CHECK (wps_liczebnosc_zest >= 1),
  CONSTRAINT fk_wps_tpw FOREIGN KEY (wps_tpw_id) REFERENCES typy_wyposazenia (tpw_id),
  CONSTRAINT fk_wps_stn FOREIGN KEY (wps_stn_id) REFERENCES stany_obiektu (stn_id)
);
CREATE GENERATOR g_wyposazenie;

-- An offering names at most one donor: a family, a person, an organisation or nobody.
CREATE TABLE ofiary (
  ofr_id INTEGER NOT NULL,
  ofr_dt DATE NOT NULL,
  ofr_cof_id INTEGER NOT NULL,
  ofr_r_id INTEGER,
  ofr_o_id INTEGER,
  ofr_org_id INTEGER,
  ofr_wartosc NUMERIC(18,2) NOT NULL,
  ofr_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_ofiary PRIMARY KEY (ofr_id),
  CONSTRAINT fk_ofr_cof FOREIGN KEY (ofr_cof_id) REFERENCES cele_ofiar (cof_id),
  CONSTRAINT fk_ofr_r FOREIGN KEY (ofr_r_id) REFERENCES rodziny (r_id),
  CONSTRAINT fk_ofr_o FOREIGN KEY (ofr_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_ofr_org FOREIGN KEY (ofr_org_id) REFERENCES organizacje (org_id)
);
CREATE GENERATOR g_ofiary;

-- The offerings list reads a period of days.
CREATE INDEX ix_ofiary_dt ON ofiary (ofr_dt);
