-- The parish book of income and expenses (KPiR): a book in a reporting year with its
-- opening and closing balances, and the entries of the book in that year. Amounts are
-- exact (NUMERIC(18,2)); sums are formed by the database in the same type.

-- A book in a reporting year. Closed (boz_f_rok_zamkniety = 1), its balances, book and year
-- stay as they are; the only change the trigger below lets through is reopening it.
CREATE TABLE bilanse_otw_zam_ksiag (
  boz_id INTEGER NOT NULL,
  boz_kpir_id INTEGER NOT NULL,
  boz_rok_id INTEGER NOT NULL,
  boz_bo NUMERIC(18,2) NOT NULL,
  boz_bz NUMERIC(18,2),
  boz_f_rok_zamkniety SMALLINT NOT NULL,
  CONSTRAINT pk_bilanse_otw_zam_ksiag PRIMARY KEY (boz_id),
  CONSTRAINT uq_boz_ksiega_rok UNIQUE (boz_kpir_id, boz_rok_id),
  CONSTRAINT fk_boz_kpir FOREIGN KEY (boz_kpir_id) REFERENCES ksiegi_kpir (kpir_id),
  CONSTRAINT fk_boz_rok FOREIGN KEY (boz_rok_id) REFERENCES lata_sprawozdawcze (rok_id),
  CONSTRAINT ck_boz_f_rok_zamkniety CHECK (boz_f_rok_zamkniety IN (0, 1))
);
CREATE GENERATOR g_bilanse_otw_zam_ksiag;

-- The entries. One numbering per reporting year, shared by all books; the entry belongs to
-- its book-year (which references the book and the year), so that a book-year with
-- entries cannot be deleted.
CREATE TABLE przychody_rozchody (
  plr_id INTEGER NOT NULL,
  plr_kpir_id INTEGER NOT NULL,
  plr_rok_id INTEGER NOT NULL,
  plr_lp INTEGER NOT NULL,
  plr_dt DATE NOT NULL,
  plr_dt_og DATE NOT NULL,
  plr_tresc VARCHAR(64) NOT NULL,
  plr_nr_dowodu VARCHAR(16),
  plr_org_id INTEGER,
  plr_o_id INTEGER,
  plr_p_orp_id INTEGER,
  plr_p_srp_id INTEGER,
  plr_p_kwota NUMERIC(18,2),
  plr_r_orr_id INTEGER,
  plr_r_srr_id INTEGER,
  plr_r_kwota NUMERIC(18,2),
  plr_uwagi BLOB SUB_TYPE TEXT,
  CONSTRAINT pk_przychody_rozchody PRIMARY KEY (plr_id),
  CONSTRAINT uq_plr_rok_lp UNIQUE (plr_rok_id, plr_lp),
  CONSTRAINT fk_plr_ksiega_rok FOREIGN KEY (plr_kpir_id, plr_rok_id)
    REFERENCES bilanse_otw_zam_ksiag (boz_kpir_id, boz_rok_id),
  CONSTRAINT fk_plr_org FOREIGN KEY (plr_org_id) REFERENCES organizacje (org_id),
  CONSTRAINT fk_plr_o FOREIGN KEY (plr_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_plr_p_orp FOREIGN KEY (plr_p_orp_id) REFERENCES ogol_rodz_przychodow (orp_id),
  CONSTRAINT fk_plr_p_srp FOREIGN KEY (plr_p_srp_id) REFERENCES szczeg_rodz_przychod (srp_id),
  CONSTRAINT fk_plr_r_orr FOREIGN KEY (plr_r_orr_id) REFERENCES ogol_rodz_rozchodow (orr_id),
  CONSTRAINT fk_plr_r_srr FOREIGN KEY (plr_r_srr_id) REFERENCES szczeg_rodz_rozchod (srr_id)
);
CREATE GENERATOR g_przychody_rozchody;

CREATE EXCEPTION e_kpir_rok_zamkniety
  'Księga jest zamknięta w tym roku sprawozdawczym: jej zapisów ani bilansów nie można zmieniać.';

SET TERM ^ ;

-- A stale window or another workstation cannot write into a closed book-year: the check is
-- made by the database when the entry is written, whatever the window believed.
CREATE TRIGGER tr_plr_rok_zamkniety FOR przychody_rozchody
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (NOT INSERTING) THEN
    IF (EXISTS (SELECT 1 FROM bilanse_otw_zam_ksiag
                WHERE boz_kpir_id = OLD.plr_kpir_id AND boz_rok_id = OLD.plr_rok_id
                  AND boz_f_rok_zamkniety = 1)) THEN
      EXCEPTION e_kpir_rok_zamkniety;
  IF (NOT DELETING) THEN
    IF (EXISTS (SELECT 1 FROM bilanse_otw_zam_ksiag
                WHERE boz_kpir_id = NEW.plr_kpir_id AND boz_rok_id = NEW.plr_rok_id
                  AND boz_f_rok_zamkniety = 1)) THEN
      EXCEPTION e_kpir_rok_zamkniety;
END^

-- A closed book-year keeps its balances, book and year; reopening it (the flag alone) is
-- allowed.
CREATE TRIGGER tr_boz_rok_zamkniety FOR bilanse_otw_zam_ksiag
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  IF (OLD.boz_f_rok_zamkniety = 1 AND (
        NEW.boz_bo IS DISTINCT FROM OLD.boz_bo OR NEW.boz_bz IS DISTINCT FROM OLD.boz_bz
        OR NEW.boz_kpir_id IS DISTINCT FROM OLD.boz_kpir_id OR NEW.boz_rok_id IS DISTINCT FROM OLD.boz_rok_id)) THEN
    EXCEPTION e_kpir_rok_zamkniety;
END^

SET TERM ; ^
