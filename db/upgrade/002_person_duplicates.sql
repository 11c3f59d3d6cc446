-- Duplicates of the card index: the pairs of persons marked as different persons (not
-- proposed again), and the indexes the search for a likely same person reads.
CREATE TABLE osoby_rozne (
  oro_o_id1 INTEGER NOT NULL,
  oro_o_id2 INTEGER NOT NULL,
  oro_kto VARCHAR(32),
  oro_kiedy TIMESTAMP,
  CONSTRAINT pk_osoby_rozne PRIMARY KEY (oro_o_id1, oro_o_id2),
  CONSTRAINT ck_osoby_rozne_kolejnosc CHECK (oro_o_id1 < oro_o_id2),
  CONSTRAINT fk_oro_o1 FOREIGN KEY (oro_o_id1) REFERENCES osoby (o_id) ON DELETE CASCADE,
  CONSTRAINT fk_oro_o2 FOREIGN KEY (oro_o_id2) REFERENCES osoby (o_id) ON DELETE CASCADE
);
CREATE INDEX ix_osoby_pesel ON osoby (o_pesel);
CREATE INDEX ix_osoby_data_ur ON osoby (o_data_ur);
-- The pairs the last search of this attachment found, for the list of likely duplicates.
CREATE GLOBAL TEMPORARY TABLE kandydaci_duplikatow (
  kdp_o_id1 INTEGER NOT NULL,
  kdp_o_id2 INTEGER NOT NULL,
  kdp_wynik SMALLINT NOT NULL,
  kdp_powody VARCHAR(400)
) ON COMMIT PRESERVE ROWS;

-- The merges of two persons into one: the record that went (its columns), the references
-- moved to the person that stayed and that person's values before, so that a merge can be
-- read back and undone while nothing newer stands in the way.
CREATE TABLE scalenia_osob (
  sco_id INTEGER NOT NULL,
  sco_czas TIMESTAMP NOT NULL,
  sco_kto VARCHAR(32),
  sco_o_id INTEGER NOT NULL,
  sco_scalona_o_id INTEGER NOT NULL,
  sco_dane BLOB SUB_TYPE TEXT NOT NULL,
  sco_cofniete TIMESTAMP,
  CONSTRAINT pk_scalenia_osob PRIMARY KEY (sco_id)
);
CREATE GENERATOR g_scalenia_osob;
