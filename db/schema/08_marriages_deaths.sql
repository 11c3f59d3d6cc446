-- The marriage and death registers: numbered per calendar year like the baptisms, with a
-- foreign key on every person and dictionary they name, so that a person, priest, church,
-- office or resting place still named in a register cannot be deleted.

-- Marriages ("Księga Zaślubionych").
CREATE TABLE sluby (
  slb_id INTEGER NOT NULL,
  slb_rok INTEGER NOT NULL,
  slb_lp INTEGER NOT NULL,
  slb_data DATE NOT NULL,
  slb_maz_o_id INTEGER NOT NULL,
  slb_zona_o_id INTEGER NOT NULL,
  slb_swiadek1_o_id INTEGER,
  slb_swiadek2_o_id INTEGER,
  slb_kap_id INTEGER,
  slb_lic_wystaw SMALLINT,
  slb_lic_dt DATE,
  slb_prot_wystaw SMALLINT,
  slb_prot_nr VARCHAR(16),
  slb_notem_wystaw SMALLINT,
  slb_notem_dt DATE,
  slb_kp_id INTEGER,
  slb_deleg_nr VARCHAR(16),
  slb_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_sluby PRIMARY KEY (slb_id),
  CONSTRAINT uq_sluby_rok_lp UNIQUE (slb_rok, slb_lp),
  CONSTRAINT fk_slb_maz FOREIGN KEY (slb_maz_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_slb_zona FOREIGN KEY (slb_zona_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_slb_swiadek1 FOREIGN KEY (slb_swiadek1_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_slb_swiadek2 FOREIGN KEY (slb_swiadek2_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_slb_kap FOREIGN KEY (slb_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_slb_kp FOREIGN KEY (slb_kp_id) REFERENCES koscioly_parafii (kp_id)
);
CREATE GENERATOR g_sluby;

-- Deaths ("Księga Zmarłych"); the funeral's day and hour are one time stamp.
CREATE TABLE zgony (
  zgn_id INTEGER NOT NULL,
  zgn_rok INTEGER NOT NULL,
  zgn_lp INTEGER NOT NULL,
  zgn_o_id INTEGER NOT NULL,
  zgn_dt DATE,
  zgn_miejsce VARCHAR(64),
  zgn_pogrzeb_dt TIMESTAMP,
  zgn_pogrzeb_mpz_id INTEGER,
  zgn_kap_id INTEGER,
  zgn_aktusc_nr VARCHAR(24),
  zgn_aktusc_dt DATE,
  zgn_aktusc_usc_id INTEGER,
  zgn_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_zgony PRIMARY KEY (zgn_id),
  CONSTRAINT uq_zgony_rok_lp UNIQUE (zgn_rok, zgn_lp),
  CONSTRAINT fk_zgn_o FOREIGN KEY (zgn_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_zgn_mpz FOREIGN KEY (zgn_pogrzeb_mpz_id) REFERENCES miejsca_spocz_zm (mpz_id),
  CONSTRAINT fk_zgn_kap FOREIGN KEY (zgn_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_zgn_usc FOREIGN KEY (zgn_aktusc_usc_id) REFERENCES usc (usc_id)
);
CREATE GENERATOR g_zgony;

-- The short lists select by the date of the marriage or of the death.
CREATE INDEX ix_sluby_data ON sluby (slb_data);
CREATE INDEX ix_zgony_dt ON zgony (zgn_dt);
