-- Dictionaries: the simple lists of values that persons, families, registers, catechesis,
-- accounting and inventory point to. Every dictionary has its key from g_<table>, an
-- order number <prefix>_lp (where it has one) and the active flag <prefix>_f_aktualny
-- (1 offered for new choices, 0 kept for old records).

-- Religious practice of a person.
CREATE TABLE praktykowania (
  prk_id INTEGER NOT NULL,
  prk_okreslenie VARCHAR(24) NOT NULL,
  prk_lp INTEGER,
  prk_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_praktykowania PRIMARY KEY (prk_id)
);
CREATE GENERATOR g_praktykowania;

-- Causes of death.
CREATE TABLE przyczyny_zgonu (
  pzgn_id INTEGER NOT NULL,
  pzgn_okreslenie VARCHAR(32) NOT NULL,
  pzgn_lp INTEGER,
  pzgn_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_przyczyny_zgonu PRIMARY KEY (pzgn_id)
);
CREATE GENERATOR g_przyczyny_zgonu;

-- Kinds of marriage.
CREATE TABLE rodzaje_slubow (
  rsl_id INTEGER NOT NULL,
  rsl_nazwa VARCHAR(40) NOT NULL,
  rsl_lp INTEGER,
  rsl_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_rodzaje_slubow PRIMARY KEY (rsl_id)
);
CREATE GENERATOR g_rodzaje_slubow;

-- Roles of persons in a family.
CREATE TABLE role_osob_w_rodzinie (
  rowr_id INTEGER NOT NULL,
  rowr_nazwa VARCHAR(16),
  rowr_lp INTEGER,
  rowr_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_role_osob_w_rodzinie PRIMARY KEY (rowr_id)
);
CREATE GENERATOR g_role_osob_w_rodzinie;

-- Civil statuses.
CREATE TABLE stany_cywilne (
  stc_id INTEGER NOT NULL,
  stc_nazwa VARCHAR(32) NOT NULL,
  stc_lp INTEGER,
  stc_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_stany_cywilne PRIMARY KEY (stc_id)
);
CREATE GENERATOR g_stany_cywilne;

-- Statuses of persons.
CREATE TABLE statusy_osob (
  sto_id INTEGER NOT NULL,
  sto_nazwa VARCHAR(24) NOT NULL,
  sto_lp INTEGER,
  sto_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_statusy_osob PRIMARY KEY (sto_id)
);
CREATE GENERATOR g_statusy_osob;

-- Statuses of families.
CREATE TABLE statusy_rodzin (
  str_id INTEGER NOT NULL,
  str_nazwa VARCHAR(16) NOT NULL,
  str_lp INTEGER,
  str_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_statusy_rodzin PRIMARY KEY (str_id)
);
CREATE GENERATOR g_statusy_rodzin;

-- Living standards of families.
CREATE TABLE stopy_zyciowe_rodzin (
  szr_id INTEGER NOT NULL,
  szr_nazwa VARCHAR(24) NOT NULL,
  szr_lp INTEGER,
  szr_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_stopy_zyciowe_rodzin PRIMARY KEY (szr_id)
);
CREATE GENERATOR g_stopy_zyciowe_rodzin;

-- Types of identity documents.
CREATE TABLE typy_dok_tozsamosci (
  tdt_id INTEGER NOT NULL,
  tdt_nazwa VARCHAR(16) NOT NULL,
  tdt_lp INTEGER,
  tdt_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_typy_dok_tozsamosci PRIMARY KEY (tdt_id)
);
CREATE GENERATOR g_typy_dok_tozsamosci;

-- Educations.
CREATE TABLE wyksztalcenia (
  wyk_id INTEGER NOT NULL,
  wyk_okreslenie VARCHAR(24) NOT NULL,
  wyk_lp INTEGER,
  wyk_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_wyksztalcenia PRIMARY KEY (wyk_id)
);
CREATE GENERATOR g_wyksztalcenia;

-- Religions and denominations.
CREATE TABLE wyznania (
  wyz_id INTEGER NOT NULL,
  wyz_nazwa VARCHAR(24) NOT NULL,
  wyz_lp INTEGER,
  wyz_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_wyznania PRIMARY KEY (wyz_id)
);
CREATE GENERATOR g_wyznania;

-- Involvements in parish life.
CREATE TABLE zaangazowania (
  zwp_id INTEGER NOT NULL,
  zwp_okreslenie VARCHAR(24) NOT NULL,
  zwp_lp INTEGER,
  zwp_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_zaangazowania PRIMARY KEY (zwp_id)
);
CREATE GENERATOR g_zaangazowania;

-- Professions.
CREATE TABLE zawody (
  zaw_id INTEGER NOT NULL,
  zaw_nazwa VARCHAR(16) NOT NULL,
  zaw_lp INTEGER,
  zaw_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_zawody PRIMARY KEY (zaw_id)
);
CREATE GENERATOR g_zawody;

-- Citizenships.
CREATE TABLE obywatelstwa (
  obw_id INTEGER NOT NULL,
  obw_nazwa VARCHAR(16) NOT NULL,
  obw_lp INTEGER,
  obw_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_obywatelstwa PRIMARY KEY (obw_id)
);
CREATE GENERATOR g_obywatelstwa;

-- Countries.
CREATE TABLE panstwa (
  pnstw_id INTEGER NOT NULL,
  pnstw_nazwa VARCHAR(64) NOT NULL,
  pnstw_lp INTEGER,
  pnstw_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_panstwa PRIMARY KEY (pnstw_id)
);
CREATE GENERATOR g_panstwa;

-- Schools.
CREATE TABLE szkoly (
  szk_id INTEGER NOT NULL,
  szk_nazwa VARCHAR(128) NOT NULL,
  szk_lp INTEGER,
  szk_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_szkoly PRIMARY KEY (szk_id)
);
CREATE GENERATOR g_szkoly;

-- Post offices.
CREATE TABLE urzedy_pocztowe (
  upt_id INTEGER NOT NULL,
  upt_miejscowosc VARCHAR(64) NOT NULL,
  upt_kod VARCHAR(8),
  upt_ulica VARCHAR(128),
  upt_powiat VARCHAR(64),
  upt_wojewodztwo VARCHAR(24),
  upt_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_urzedy_pocztowe PRIMARY KEY (upt_id)
);
CREATE GENERATOR g_urzedy_pocztowe;

-- Civil registry offices.
CREATE TABLE usc (
  usc_id INTEGER NOT NULL,
  usc_nazwa VARCHAR(64),
  usc_adres VARCHAR(128),
  usc_telefon VARCHAR(16),
  usc_fax VARCHAR(16),
  usc_powiat VARCHAR(64),
  usc_wojewodztwo VARCHAR(64),
  usc_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_usc PRIMARY KEY (usc_id)
);
CREATE GENERATOR g_usc;

-- Voivodeships.
CREATE TABLE wojewodztwa (
  woj_id INTEGER NOT NULL,
  woj_nazwa VARCHAR(24) NOT NULL,
  woj_lp INTEGER,
  woj_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_wojewodztwa PRIMARY KEY (woj_id)
);
CREATE GENERATOR g_wojewodztwa;

-- Forms of holding land.
CREATE TABLE formy_wladania_nieru (
  fwn_id INTEGER NOT NULL,
  fwn_nazwa VARCHAR(24) NOT NULL,
  fwn_lp INTEGER,
  fwn_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_formy_wladania_nieru PRIMARY KEY (fwn_id)
);
CREATE GENERATOR g_formy_wladania_nieru;

-- Functions of buildings.
CREATE TABLE funkcja_obiektu_bud (
  fob_id INTEGER NOT NULL,
  fob_nazwa VARCHAR(24) NOT NULL,
  fob_lp INTEGER,
  fob_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_funkcja_obiektu_bud PRIMARY KEY (fob_id)
);
CREATE GENERATOR g_funkcja_obiektu_bud;

-- Groups of equipment types.
CREATE TABLE grupy_typow_wyp (
  gtw_id INTEGER NOT NULL,
  gtw_nazwa VARCHAR(24) NOT NULL,
  gtw_opis BLOB SUB_TYPE TEXT,
  gtw_lp INTEGER,
  gtw_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_grupy_typow_wyp PRIMARY KEY (gtw_id)
);
CREATE GENERATOR g_grupy_typow_wyp;

-- Equipment types, each in a group.
CREATE TABLE typy_wyposazenia (
  tpw_id INTEGER NOT NULL,
  tpw_nazwa VARCHAR(128) NOT NULL,
  tpw_kod VARCHAR(24) NOT NULL,
  tpw_opis BLOB SUB_TYPE TEXT,
  tpw_gtw_id INTEGER NOT NULL,
  tpw_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_typy_wyposazenia PRIMARY KEY (tpw_id),
  CONSTRAINT fk_tpw_gtw_id FOREIGN KEY (tpw_gtw_id) REFERENCES grupy_typow_wyp (gtw_id)
);
CREATE GENERATOR g_typy_wyposazenia;

-- Units of area.
CREATE TABLE jednostki_pow (
  jmp_id INTEGER NOT NULL,
  jmp_nazwa VARCHAR(24),
  jmp_skrot VARCHAR(8),
  jmp_lp INTEGER,
  jmp_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_jednostki_pow PRIMARY KEY (jmp_id)
);
CREATE GENERATOR g_jednostki_pow;

-- Kinds of land.
CREATE TABLE rodzaje_gruntow (
  rgr_id INTEGER NOT NULL,
  rgr_nazwa VARCHAR(48) NOT NULL,
  rgr_lp INTEGER,
  rgr_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_rodzaje_gruntow PRIMARY KEY (rgr_id)
);
CREATE GENERATOR g_rodzaje_gruntow;

-- States of objects.
CREATE TABLE stany_obiektu (
  stn_id INTEGER NOT NULL,
  stn_okreslenie VARCHAR(24) NOT NULL,
  stn_lp INTEGER,
  stn_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_stany_obiektu PRIMARY KEY (stn_id)
);
CREATE GENERATOR g_stany_obiektu;

-- Purposes of offerings.
CREATE TABLE cele_ofiar (
  cof_id INTEGER NOT NULL,
  cof_okreslenie VARCHAR(32) NOT NULL,
  cof_lp INTEGER,
  cof_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_cele_ofiar PRIMARY KEY (cof_id)
);
CREATE GENERATOR g_cele_ofiar;

-- Catechesis rooms.
CREATE TABLE lokale_katechetyczne (
  lktch_id INTEGER NOT NULL,
  lktch_nazwa VARCHAR(32) NOT NULL,
  lktch_opis BLOB SUB_TYPE TEXT,
  lktch_lp INTEGER,
  lktch_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_lokale_katechetyczne PRIMARY KEY (lktch_id)
);
CREATE GENERATOR g_lokale_katechetyczne;

-- Grades.
CREATE TABLE oceny_wyn_nauczania (
  own_id INTEGER NOT NULL,
  own_ocena_slo VARCHAR(16) NOT NULL,
  own_ocena_licz DOUBLE PRECISION NOT NULL,
  own_lp INTEGER,
  own_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_oceny_wyn_nauczania PRIMARY KEY (own_id)
);
CREATE GENERATOR g_oceny_wyn_nauczania;

-- Kinds of catechesis; rows 100 and 101 are fixed.
CREATE TABLE rodzaje_katechez (
  rktch_id INTEGER NOT NULL,
  rktch_nazwa VARCHAR(128) NOT NULL,
  rktch_lp INTEGER,
  rktch_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_rodzaje_katechez PRIMARY KEY (rktch_id)
);
CREATE GENERATOR g_rodzaje_katechez;

-- Accounting books (KPiR).
CREATE TABLE ksiegi_kpir (
  kpir_id INTEGER NOT NULL,
  kpir_nazwa VARCHAR(64) NOT NULL,
  kpir_opis BLOB SUB_TYPE TEXT,
  kpir_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_ksiegi_kpir PRIMARY KEY (kpir_id)
);
CREATE GENERATOR g_ksiegi_kpir;

-- General kinds of income.
CREATE TABLE ogol_rodz_przychodow (
  orp_id INTEGER NOT NULL,
  orp_nazwa VARCHAR(40) NOT NULL,
  orp_lp INTEGER,
  orp_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_ogol_rodz_przychodow PRIMARY KEY (orp_id)
);
CREATE GENERATOR g_ogol_rodz_przychodow;

-- General kinds of expense.
CREATE TABLE ogol_rodz_rozchodow (
  orr_id INTEGER NOT NULL,
  orr_nazwa VARCHAR(40) NOT NULL,
  orr_lp INTEGER,
  orr_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_ogol_rodz_rozchodow PRIMARY KEY (orr_id)
);
CREATE GENERATOR g_ogol_rodz_rozchodow;

-- Detailed kinds of income.
CREATE TABLE szczeg_rodz_przychod (
  srp_id INTEGER NOT NULL,
  srp_nazwa VARCHAR(64) NOT NULL,
  srp_lp INTEGER,
  srp_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_szczeg_rodz_przychod PRIMARY KEY (srp_id)
);
CREATE GENERATOR g_szczeg_rodz_przychod;

-- Detailed kinds of expense.
CREATE TABLE szczeg_rodz_rozchod (
  srr_id INTEGER NOT NULL,
  srr_nazwa VARCHAR(64) NOT NULL,
  srr_lp INTEGER,
  srr_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_szczeg_rodz_rozchod PRIMARY KEY (srr_id)
);
CREATE GENERATOR g_szczeg_rodz_rozchod;

-- Priests of the parish.
CREATE TABLE kaplani_parafii (
  kap_id INTEGER NOT NULL,
  kap_nazwa VARCHAR(56) NOT NULL,
  kap_lp INTEGER,
  kap_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_kaplani_parafii PRIMARY KEY (kap_id)
);
CREATE GENERATOR g_kaplani_parafii;

-- Churches of the parish.
CREATE TABLE koscioly_parafii (
  kp_id INTEGER NOT NULL,
  kp_nazwa VARCHAR(64) NOT NULL,
  kp_f_glowny SMALLINT NOT NULL,
  kp_lp INTEGER,
  kp_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_koscioly_parafii PRIMARY KEY (kp_id)
);
CREATE GENERATOR g_koscioly_parafii;

-- Localities of the parish.
CREATE TABLE miejscowosci_parafii (
  mprf_id INTEGER NOT NULL,
  mprf_nazwa VARCHAR(64) NOT NULL,
  mprf_lp INTEGER,
  mprf_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_miejscowosci_parafii PRIMARY KEY (mprf_id)
);
CREATE GENERATOR g_miejscowosci_parafii;

-- Streets of the localities.
CREATE TABLE ulice_miejscow_paraf (
  ump_id INTEGER NOT NULL,
  ump_nazwa VARCHAR(64) NOT NULL,
  ump_mprf_id INTEGER NOT NULL,
  ump_lp INTEGER,
  ump_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_ulice_miejscow_paraf PRIMARY KEY (ump_id),
  CONSTRAINT fk_ump_mprf_id FOREIGN KEY (ump_mprf_id) REFERENCES miejscowosci_parafii (mprf_id)
);
CREATE GENERATOR g_ulice_miejscow_paraf;

-- Work places.
CREATE TABLE miejsca_pracy (
  mpr_id INTEGER NOT NULL,
  mpr_nazwa VARCHAR(128) NOT NULL,
  mpr_lp INTEGER,
  mpr_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_miejsca_pracy PRIMARY KEY (mpr_id)
);
CREATE GENERATOR g_miejsca_pracy;

-- Places of baptism.
CREATE TABLE miejsca_chrztu (
  mch_id INTEGER NOT NULL,
  mch_okreslenie VARCHAR(64),
  mch_lp INTEGER,
  mch_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_miejsca_chrztu PRIMARY KEY (mch_id)
);
CREATE GENERATOR g_miejsca_chrztu;

-- Burial places.
CREATE TABLE miejsca_spocz_zm (
  mpz_id INTEGER NOT NULL,
  mpz_okreslenie VARCHAR(128) NOT NULL,
  mpz_lp INTEGER,
  mpz_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_miejsca_spocz_zm PRIMARY KEY (mpz_id)
);
CREATE GENERATOR g_miejsca_spocz_zm;

-- Parishes; p_f_nasza marks the user's own parish.
CREATE TABLE parafie (
  p_id INTEGER NOT NULL,
  p_wezwanie VARCHAR(80) NOT NULL,
  p_miejscowosc VARCHAR(64) NOT NULL,
  p_dekanat VARCHAR(64),
  p_diecezja VARCHAR(64),
  p_adres VARCHAR(128),
  p_proboszcz VARCHAR(40),
  p_f_nasza SMALLINT NOT NULL,
  p_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_parafie PRIMARY KEY (p_id)
);
CREATE GENERATOR g_parafie;

-- Kinds of numbering of houses and flats.
CREATE TABLE rodzaje_numeracji_lo (
  rnl_id INTEGER NOT NULL,
  rnl_nazwa VARCHAR(16) NOT NULL,
  rnl_lp INTEGER,
  rnl_f_aktualny SMALLINT NOT NULL,
  CONSTRAINT pk_rodzaje_numeracji_lo PRIMARY KEY (rnl_id)
);
CREATE GENERATOR g_rodzaje_numeracji_lo;

-- Reporting years of the accounting book: the key is the calendar year itself.
CREATE TABLE lata_sprawozdawcze (
  rok_id INTEGER NOT NULL,
  rok_f_zamkniety SMALLINT NOT NULL,
  CONSTRAINT pk_lata_sprawozdawcze PRIMARY KEY (rok_id)
);
