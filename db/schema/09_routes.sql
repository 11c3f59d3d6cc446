-- Routes of the yearly pastoral visit (kolęda) and their stretches: a parish locality,
-- optionally one street of it, a kind of numbering and a free-text range of numbers.
-- A route that still has stretches cannot be deleted (the in-use message).
CREATE TABLE trasy_koledowe (
  trk_id INTEGER NOT NULL,
  trk_nazwa VARCHAR(64) NOT NULL,
  trk_notes BLOB SUB_TYPE TEXT,
  trk_lp INTEGER,
  CONSTRAINT pk_trasy_koledowe PRIMARY KEY (trk_id)
);
CREATE GENERATOR g_trasy_koledowe;

CREATE TABLE odcinki_tras_koled (
  otk_id INTEGER NOT NULL,
  otk_trk_id INTEGER NOT NULL,
  otk_mprf_id INTEGER NOT NULL,
  otk_ump_id INTEGER,
  otk_rnl_id INTEGER NOT NULL,
  otk_zakres_nr VARCHAR(128),
  CONSTRAINT pk_odcinki_tras_koled PRIMARY KEY (otk_id),
  CONSTRAINT fk_otk_trk FOREIGN KEY (otk_trk_id) REFERENCES trasy_koledowe (trk_id),
  CONSTRAINT fk_otk_mprf FOREIGN KEY (otk_mprf_id) REFERENCES miejscowosci_parafii (mprf_id),
  CONSTRAINT fk_otk_ump FOREIGN KEY (otk_ump_id) REFERENCES ulice_miejscow_paraf (ump_id),
  CONSTRAINT fk_otk_rnl FOREIGN KEY (otk_rnl_id) REFERENCES rodzaje_numeracji_lo (rnl_id)
);
CREATE GENERATOR g_odcinki_tras_koled;
