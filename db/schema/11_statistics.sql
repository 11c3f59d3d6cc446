-- The Sunday count of the faithful: a counting day (always a Sunday, once) with the number
-- of those obliged to attend, and per Mass (church and hour) those present and those
-- receiving Communion, men and women apart. No more can receive Communion than are present;
-- a day deleted takes its Masses with it.
CREATE TABLE liczenia_wiernych (
  lw_id INTEGER NOT NULL,
  lw_dt DATE NOT NULL,
  lw_zobowiazani INTEGER,
  lw_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_liczenia_wiernych PRIMARY KEY (lw_id),
  CONSTRAINT uq_liczenia_wiernych_dt UNIQUE (lw_dt),
  CONSTRAINT ck_lw_niedziela CHECK (EXTRACT(WEEKDAY FROM lw_dt) = 0),
  CONSTRAINT ck_lw_zobowiazani CHECK (lw_zobowiazani IS NULL OR lw_zobowiazani >= 0)
);
CREATE GENERATOR g_liczenia_wiernych;

CREATE TABLE msze_liczenia_wiernych (
  mlw_id INTEGER NOT NULL,
  mlw_lw_id INTEGER NOT NULL,
  mlw_kp_id INTEGER NOT NULL,
  mlw_godzina TIME NOT NULL,
  mlw_obecni_m INTEGER NOT NULL,
  mlw_obecni_k INTEGER NOT NULL,
  mlw_komunie_m INTEGER NOT NULL,
  mlw_komunie_k INTEGER NOT NULL,
  CONSTRAINT pk_msze_liczenia_wiernych PRIMARY KEY (mlw_id),
  CONSTRAINT uq_mlw_msza UNIQUE (mlw_lw_id, mlw_kp_id, mlw_godzina),
  CONSTRAINT fk_mlw_lw FOREIGN KEY (mlw_lw_id) REFERENCES liczenia_wiernych (lw_id) ON DELETE CASCADE,
  CONSTRAINT fk_mlw_kp FOREIGN KEY (mlw_kp_id) REFERENCES koscioly_parafii (kp_id),
  CONSTRAINT ck_mlw_liczby CHECK (mlw_obecni_m >= 0 AND mlw_obecni_k >= 0
                                  AND mlw_komunie_m BETWEEN 0 AND mlw_obecni_m
                                  AND mlw_komunie_k BETWEEN 0 AND mlw_obecni_k)
);
CREATE GENERATOR g_msze_liczenia_wiernych;

-- The yearly statistics count the intentions accepted in a year.
CREATE INDEX ix_intencje_dt ON intencje (int_dt);
