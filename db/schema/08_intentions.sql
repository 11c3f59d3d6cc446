-- The book of Mass intentions ("Księga Intencji"): every intention the parish accepts,
-- numbered within the calendar year it was entered in. The unique key over year and
-- number makes a second workstation that took the same number get the duplicate-key
-- message on saving.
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
  CONSTRAINT pk_intencje PRIMARY KEY (int_id),
  CONSTRAINT uq_intencje_rok_lp UNIQUE (int_rok, int_lp),
  CONSTRAINT fk_int_zam_o FOREIGN KEY (int_zam_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_int_plan_kap FOREIGN KEY (int_odpr_plan_kap_id) REFERENCES kaplani_parafii (kap_id),
  CONSTRAINT fk_int_fakt_kap FOREIGN KEY (int_odpr_fakt_kap_id) REFERENCES kaplani_parafii (kap_id)
);
CREATE GENERATOR g_intencje;

-- The prints choose intentions by the day of their Mass
-- (CAST(int_dt_odprawienia AS DATE) BETWEEN ...): an index on that very expression lets a
-- week be looked up instead of the whole book being read.
CREATE INDEX ix_intencje_dzien ON intencje COMPUTED BY (CAST(int_dt_odprawienia AS DATE));
