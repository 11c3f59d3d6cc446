-- The persons an entry of a register names: the register refuses a link to a person that
-- does not exist, and a person still named in a register cannot be deleted.

ALTER TABLE chrzty
  ADD CONSTRAINT fk_ch_o FOREIGN KEY (ch_o_id) REFERENCES osoby (o_id),
  ADD CONSTRAINT fk_ch_ojciec FOREIGN KEY (ch_ojciec_o_id) REFERENCES osoby (o_id),
  ADD CONSTRAINT fk_ch_matka FOREIGN KEY (ch_matka_o_id) REFERENCES osoby (o_id),
  ADD CONSTRAINT fk_ch_och FOREIGN KEY (ch_och_o_id) REFERENCES osoby (o_id),
  ADD CONSTRAINT fk_ch_mch_o FOREIGN KEY (ch_mch_o_id) REFERENCES osoby (o_id);
