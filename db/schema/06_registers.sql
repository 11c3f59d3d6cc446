-- The sacramental registers: one table of numbered entries per register, each entry
-- numbered within its calendar year. The unique key over year and number makes a second
-- workstation that took the same number get the duplicate-key message on saving.

-- Baptisms ("Księga Ochrzczonych").
CREATE TABLE chrzty (
  ch_id INTEGER NOT NULL,
  ch_rok INTEGER NOT NULL,
  ch_lp INTEGER NOT NULL,
  ch_o_id INTEGER NOT NULL,
  ch_data DATE,
  ch_mch_id INTEGER,
  ch_kap_id INTEGER,
  ch_ojciec_o_id INTEGER,
  ch_matka_o_id INTEGER,
  ch_och_o_id INTEGER,
  ch_mch_o_id INTEGER,
  ch_akturo_nr VARCHAR(24),
  ch_akturo_dt DATE,
  ch_akturo_usc_id INTEGER,
  ch_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_chrzty PRIMARY KEY (ch_id),
  CONSTRAINT uq_chrzty_rok_lp UNIQUE (ch_rok, ch_lp),
  CONSTRAINT fk_ch_mch FOREIGN KEY (ch_mch_id) REFERENCES miejsca_chrztu (mch_id),
  CONSTRAINT fk_ch_kap FOREIGN KEY (ch_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_ch_akturo_usc FOREIGN KEY (ch_akturo_usc_id) REFERENCES usc (usc_id)
);
CREATE GENERATOR g_chrzty;
