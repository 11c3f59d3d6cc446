-- The pastoral registers: confirmations, banns and First Communions, each entry numbered
-- within its calendar year like the sacramental registers. Every reference has its foreign
-- key (a person, priest, school, parish or office still named cannot be deleted), and the
-- unique key over year and number refuses a second entry with a number already taken.

-- Confirmations ("Księga Bierzmowanych"). The minister is free text.
CREATE TABLE bierzmowania (
  bie_id INTEGER NOT NULL,
  bie_rok INTEGER NOT NULL,
  bie_lp INTEGER NOT NULL,
  bie_dt_wpisu DATE NOT NULL,
  bie_dt DATE NOT NULL,
  bie_miejsce VARCHAR(32),
  bie_o_id INTEGER NOT NULL,
  bie_imie VARCHAR(16) NOT NULL,
  bie_szafarz VARCHAR(56),
  bie_swiadek_o_id INTEGER,
  bie_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_bierzmowania PRIMARY KEY (bie_id),
  CONSTRAINT uq_bierzmowania_rok_lp UNIQUE (bie_rok, bie_lp),
  CONSTRAINT fk_bie_o FOREIGN KEY (bie_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_bie_swiadek FOREIGN KEY (bie_swiadek_o_id) REFERENCES osoby (o_id)
);
CREATE GENERATOR g_bierzmowania;

-- Banns ("Księga Zapowiedzi"). Each party's parish and civil status are kept as they were
-- when the person was chosen.
CREATE TABLE zapowiedzi (
  zap_id INTEGER NOT NULL,
  zap_rok INTEGER NOT NULL,
  zap_lp INTEGER NOT NULL,
  zap_dt DATE NOT NULL,
  zap_f_ogloszono SMALLINT NOT NULL,
  zap_on_o_id INTEGER NOT NULL,
  zap_on_p_id INTEGER,
  zap_on_stc_id INTEGER,
  zap_ona_o_id INTEGER NOT NULL,
  zap_ona_p_id INTEGER,
  zap_ona_stc_id INTEGER,
  zap_dt_zap1 DATE NOT NULL,
  zap_dt_zap2 DATE NOT NULL,
  zap_dt_zap3 DATE,
  zap_dt_slubu DATE NOT NULL,
  zap_zezwusc_nr VARCHAR(24),
  zap_zezwusc_dt DATE,
  zap_zezwusc_usc_id INTEGER,
  zap_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_zapowiedzi PRIMARY KEY (zap_id),
  CONSTRAINT uq_zapowiedzi_rok_lp UNIQUE (zap_rok, zap_lp),
  CONSTRAINT fk_zap_on_o FOREIGN KEY (zap_on_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_zap_on_p FOREIGN KEY (zap_on_p_id) REFERENCES parafie (p_id),
  CONSTRAINT fk_zap_on_stc FOREIGN KEY (zap_on_stc_id) REFERENCES stany_cywilne (stc_id),
  CONSTRAINT fk_zap_ona_o FOREIGN KEY (zap_ona_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_zap_ona_p FOREIGN KEY (zap_ona_p_id) REFERENCES parafie (p_id),
  CONSTRAINT fk_zap_ona_stc FOREIGN KEY (zap_ona_stc_id) REFERENCES stany_cywilne (stc_id),
  CONSTRAINT fk_zap_zezwusc_usc FOREIGN KEY (zap_zezwusc_usc_id) REFERENCES usc (usc_id)
);
CREATE GENERATOR g_zapowiedzi;

-- First Communions ("Księga Pierwszych Komunii").
CREATE TABLE pierwsze_komunie (
  pkm_id INTEGER NOT NULL,
  pkm_rok INTEGER NOT NULL,
  pkm_lp INTEGER NOT NULL,
  pkm_dt_wpisu DATE NOT NULL,
  pkm_f_metryka_chr SMALLINT NOT NULL,
  pkm_f_przygotowany SMALLINT NOT NULL,
  pkm_f_przyjal SMALLINT NOT NULL,
  pkm_dt DATE,
  pkm_kap_id INTEGER,
  pkm_o_id INTEGER NOT NULL,
  pkm_szk_id INTEGER,
  pkm_klasa VARCHAR(8),
  pkm_notatka BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_pierwsze_komunie PRIMARY KEY (pkm_id),
  CONSTRAINT uq_pierwsze_komunie_rok_lp UNIQUE (pkm_rok, pkm_lp),
  CONSTRAINT fk_pkm_kap FOREIGN KEY (pkm_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_pkm_o FOREIGN KEY (pkm_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_pkm_szk FOREIGN KEY (pkm_szk_id) REFERENCES szkoly (szk_id)
);
CREATE GENERATOR g_pierwsze_komunie;
