-- Margin notes of the baptism register and the notices exchanged with other parishes.
-- A later sacrament is noted beside the baptism entry; when it was celebrated elsewhere, the
-- celebrating parish sends a notice to the parish of baptism. Notes made from this parish's
-- own marriage and confirmation entries are kept by the triggers below, in the transaction
-- that saves the entry, so that no workstation can save the entry without its note.

-- Kinds of margin notes; a sensitive kind is shown only to users with the permission
-- "Adnotacje poufne". Keys 1 (confirmation), 2 (marriage) and 15 (correction) are used by
-- the program and its triggers.
CREATE TABLE rodzaje_adnotacji (
  rad_id INTEGER NOT NULL,
  rad_nazwa VARCHAR(64) NOT NULL,
  rad_lp INTEGER,
  rad_f_aktualny SMALLINT NOT NULL,
  rad_f_poufny SMALLINT NOT NULL,
  CONSTRAINT pk_rodzaje_adnotacji PRIMARY KEY (rad_id)
);
CREATE GENERATOR g_rodzaje_adnotacji;

-- Notices: outgoing (to the parish of baptism, made from our marriage or confirmation entry)
-- or received (from the parish that celebrated a sacrament of a person baptised here).
CREATE TABLE zawiadomienia (
  zwd_id INTEGER NOT NULL,
  zwd_f_przychodzace SMALLINT NOT NULL,
  zwd_rad_id INTEGER NOT NULL,
  zwd_o_id INTEGER NOT NULL,
  zwd_p_id INTEGER,
  zwd_slb_id INTEGER,
  zwd_bie_id INTEGER,
  zwd_dt_utworzenia DATE NOT NULL,
  zwd_dt_wyslania DATE,
  zwd_dt_potwierdzenia DATE,
  zwd_dt_otrzymania DATE,
  zwd_uwagi VARCHAR(512),
  zwd_uc VARCHAR(32),
  zwd_dc TIMESTAMP,
  CONSTRAINT pk_zawiadomienia PRIMARY KEY (zwd_id),
  CONSTRAINT fk_zwd_rad FOREIGN KEY (zwd_rad_id) REFERENCES rodzaje_adnotacji (rad_id),
  CONSTRAINT fk_zwd_o FOREIGN KEY (zwd_o_id) REFERENCES osoby (o_id),
  CONSTRAINT fk_zwd_p FOREIGN KEY (zwd_p_id) REFERENCES parafie (p_id),
  -- a notice made from an entry goes with it
  CONSTRAINT fk_zwd_slb FOREIGN KEY (zwd_slb_id) REFERENCES sluby (slb_id) ON DELETE CASCADE,
  CONSTRAINT fk_zwd_bie FOREIGN KEY (zwd_bie_id) REFERENCES bierzmowania (bie_id) ON DELETE CASCADE
);
CREATE GENERATOR g_zawiadomienia;

-- Margin notes of a baptism entry. Source: 0 typed by hand, 1 made from our own register
-- (adn_slb_id or adn_bie_id), 2 entered from a received notice (adn_zwd_id). A note is never
-- deleted by a user: a correcting note names the note it corrects (adn_prostuje_adn_id). A
-- note made from our own register goes with its source entry.
CREATE TABLE adnotacje (
  adn_id INTEGER NOT NULL,
  adn_ch_id INTEGER NOT NULL,
  adn_rad_id INTEGER NOT NULL,
  adn_data DATE,
  adn_p_id INTEGER,
  adn_miejsce VARCHAR(128),
  adn_tresc VARCHAR(1024) NOT NULL,
  adn_zrodlo SMALLINT NOT NULL,
  adn_slb_id INTEGER,
  adn_bie_id INTEGER,
  adn_zwd_id INTEGER,
  adn_prostuje_adn_id INTEGER,
  adn_uc VARCHAR(32),
  adn_dc TIMESTAMP,
  CONSTRAINT pk_adnotacje PRIMARY KEY (adn_id),
  -- the notes are part of their baptism entry and go with it
  CONSTRAINT fk_adn_ch FOREIGN KEY (adn_ch_id) REFERENCES chrzty (ch_id) ON DELETE CASCADE,
  CONSTRAINT fk_adn_rad FOREIGN KEY (adn_rad_id) REFERENCES rodzaje_adnotacji (rad_id),
  CONSTRAINT fk_adn_p FOREIGN KEY (adn_p_id) REFERENCES parafie (p_id),
  CONSTRAINT fk_adn_slb FOREIGN KEY (adn_slb_id) REFERENCES sluby (slb_id) ON DELETE CASCADE,
  CONSTRAINT fk_adn_bie FOREIGN KEY (adn_bie_id) REFERENCES bierzmowania (bie_id) ON DELETE CASCADE,
  CONSTRAINT fk_adn_zwd FOREIGN KEY (adn_zwd_id) REFERENCES zawiadomienia (zwd_id),
  -- a correction of a note that went with its source goes too
  CONSTRAINT fk_adn_prostuje FOREIGN KEY (adn_prostuje_adn_id) REFERENCES adnotacje (adn_id) ON DELETE CASCADE,
  CONSTRAINT ck_adn_zrodlo CHECK (adn_zrodlo IN (0, 1, 2))
);
CREATE GENERATOR g_adnotacje;

CREATE EXCEPTION e_adnotacja_nieusuwalna
  'Adnotacji nie można usunąć. Błędną adnotację prostuje się adnotacją "Sprostowanie".';

SET TERM ^ ;

-- A date as the notes write it: 12.06.2026.
CREATE FUNCTION adn_data_tekst (d DATE) RETURNS VARCHAR(10)
AS
BEGIN
  IF (d IS NULL) THEN
    RETURN '?';
  RETURN LPAD(EXTRACT(DAY FROM d), 2, '0') || '.' || LPAD(EXTRACT(MONTH FROM d), 2, '0') || '.' ||
         EXTRACT(YEAR FROM d);
END^

-- A person as a note names them: first name, surname, and the family name when it differs.
CREATE FUNCTION adn_osoba_tekst (o INTEGER) RETURNS VARCHAR(120)
AS
DECLARE imie VARCHAR(16);
DECLARE nazwisko VARCHAR(32);
DECLARE rodowe VARCHAR(32);
BEGIN
  SELECT o_imie1, o_nazwisko, o_nazwisko_rodowe FROM osoby WHERE o_id = :o INTO imie, nazwisko, rodowe;
  RETURN TRIM(COALESCE(imie, '') || ' ' || COALESCE(nazwisko, '')) ||
         IIF(COALESCE(rodowe, '') = '' OR rodowe = nazwisko, '', ' z d. ' || rodowe);
END^

-- The notes and notices one source entry makes for one of its persons: a note on each of the
-- person's baptism entries in our register; when there is none and the person was baptised in
-- another parish, an outgoing notice to that parish. What the entry no longer asks for goes.
CREATE PROCEDURE adn_dla_osoby (o INTEGER, rodzaj INTEGER, slb INTEGER, bie INTEGER, data_zd DATE,
  nasza INTEGER, miejsce VARCHAR(128), tresc VARCHAR(1024))
AS
DECLARE ch INTEGER;
DECLARE chrzest_p INTEGER;
DECLARE kto VARCHAR(32);
BEGIN
  kto = COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'OLVEX_LOGIN'), CURRENT_USER);
  FOR SELECT ch_id FROM chrzty WHERE ch_o_id = :o INTO ch DO
  BEGIN
    UPDATE adnotacje SET adn_rad_id = :rodzaj, adn_data = :data_zd, adn_p_id = :nasza, adn_miejsce = :miejsce,
        adn_tresc = :tresc
      WHERE adn_ch_id = :ch AND adn_slb_id IS NOT DISTINCT FROM :slb AND adn_bie_id IS NOT DISTINCT FROM :bie;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO adnotacje (adn_id, adn_ch_id, adn_rad_id, adn_data, adn_p_id, adn_miejsce, adn_tresc, adn_zrodlo,
          adn_slb_id, adn_bie_id, adn_uc, adn_dc)
        VALUES (GEN_ID(g_adnotacje, 1), :ch, :rodzaj, :data_zd, :nasza, :miejsce, :tresc, 1, :slb, :bie, :kto,
          CURRENT_TIMESTAMP);
  END
  chrzest_p = NULL;
  IF (NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_o_id = :o)) THEN
    SELECT o_chrzest_p_id FROM osoby JOIN parafie ON o_chrzest_p_id = p_id
      WHERE o_id = :o AND p_f_nasza = 0 INTO chrzest_p;
  IF (chrzest_p IS NULL) THEN
    DELETE FROM zawiadomienia WHERE zwd_f_przychodzace = 0 AND zwd_o_id = :o
      AND zwd_slb_id IS NOT DISTINCT FROM :slb AND zwd_bie_id IS NOT DISTINCT FROM :bie;
  ELSE
  BEGIN
    UPDATE zawiadomienia SET zwd_p_id = :chrzest_p, zwd_rad_id = :rodzaj
      WHERE zwd_f_przychodzace = 0 AND zwd_o_id = :o
        AND zwd_slb_id IS NOT DISTINCT FROM :slb AND zwd_bie_id IS NOT DISTINCT FROM :bie;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO zawiadomienia (zwd_id, zwd_f_przychodzace, zwd_rad_id, zwd_o_id, zwd_p_id, zwd_slb_id, zwd_bie_id,
          zwd_dt_utworzenia, zwd_uc, zwd_dc)
        VALUES (GEN_ID(g_zawiadomienia, 1), 0, :rodzaj, :o, :chrzest_p, :slb, :bie, CURRENT_DATE, :kto,
          CURRENT_TIMESTAMP);
  END
END^

-- Our parish as the notes name it, and its key.
CREATE PROCEDURE adn_nasza_parafia
RETURNS (p INTEGER, tekst VARCHAR(200))
AS
BEGIN
  p = NULL;
  tekst = 'naszej parafii';
  SELECT FIRST 1 p_id, 'parafii pw. ' || p_wezwanie || ' (' || p_miejscowosc || ')' FROM parafie
    WHERE p_f_nasza = 1 AND p_f_aktualny = 1 ORDER BY p_id INTO p, tekst;
  SUSPEND;
END^

-- The notes and notices of one marriage entry. The entry knows who is the husband and who the
-- wife, so each note says "Zawarł" or "Zawarła" and names the other spouse after the role word
-- ("żona:", "mąż:"), which needs no declension of the name.
CREATE PROCEDURE adn_odswiez_slub (slb INTEGER)
AS
DECLARE rok INTEGER;
DECLARE lp INTEGER;
DECLARE data_slubu DATE;
DECLARE maz INTEGER;
DECLARE zona INTEGER;
DECLARE nasza INTEGER;
DECLARE nasza_tekst VARCHAR(200);
DECLARE wspolne VARCHAR(400);
BEGIN
  SELECT slb_rok, slb_lp, slb_data, slb_maz_o_id, slb_zona_o_id FROM sluby WHERE slb_id = :slb
    INTO rok, lp, data_slubu, maz, zona;
  SELECT p, tekst FROM adn_nasza_parafia INTO nasza, nasza_tekst;
  -- a spouse replaced in the entry loses the note and the notice
  RDB$SET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO', '1');
  DELETE FROM adnotacje WHERE adn_slb_id = :slb
    AND adn_ch_id NOT IN (SELECT ch_id FROM chrzty WHERE ch_o_id = :maz OR ch_o_id = :zona);
  RDB$SET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO', NULL);
  DELETE FROM zawiadomienia WHERE zwd_slb_id = :slb AND zwd_o_id <> :maz AND zwd_o_id <> :zona;
  wspolne = ' związek małżeński dnia ' || adn_data_tekst(data_slubu) || ' w ' || nasza_tekst ||
            ', akt ' || rok || '/' || lp;
  EXECUTE PROCEDURE adn_dla_osoby (maz, 2, slb, NULL, data_slubu, nasza, NULL,
    'Zawarł' || wspolne || '; żona: ' || adn_osoba_tekst(zona) || '.');
  EXECUTE PROCEDURE adn_dla_osoby (zona, 2, slb, NULL, data_slubu, nasza, NULL,
    'Zawarła' || wspolne || '; mąż: ' || adn_osoba_tekst(maz) || '.');
END^

-- The note and notice of one confirmation entry; the place typed in the entry, else our parish.
CREATE PROCEDURE adn_odswiez_bierzmowanie (bie INTEGER)
AS
DECLARE rok INTEGER;
DECLARE lp INTEGER;
DECLARE data_bie DATE;
DECLARE o INTEGER;
DECLARE imie VARCHAR(16);
DECLARE miejsce VARCHAR(32);
DECLARE nasza INTEGER;
DECLARE nasza_tekst VARCHAR(200);
BEGIN
  SELECT bie_rok, bie_lp, bie_dt, bie_o_id, bie_imie, bie_miejsce FROM bierzmowania WHERE bie_id = :bie
    INTO rok, lp, data_bie, o, imie, miejsce;
  SELECT p, tekst FROM adn_nasza_parafia INTO nasza, nasza_tekst;
  RDB$SET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO', '1');
  DELETE FROM adnotacje WHERE adn_bie_id = :bie AND adn_ch_id NOT IN (SELECT ch_id FROM chrzty WHERE ch_o_id = :o);
  RDB$SET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO', NULL);
  DELETE FROM zawiadomienia WHERE zwd_bie_id = :bie AND zwd_o_id <> :o;
  miejsce = NULLIF(TRIM(miejsce), '');
  EXECUTE PROCEDURE adn_dla_osoby (o, 1, NULL, bie, data_bie, nasza, miejsce,
    'Bierzmowanie dnia ' || adn_data_tekst(data_bie) || ' w ' || nasza_tekst ||
    IIF(miejsce IS NULL, '', ', miejsce: ' || miejsce) || ', akt ' || rok || '/' || lp ||
    '; imię z bierzmowania: ' || COALESCE(imie, '') || '.');
END^

-- A received notice registered with the note it makes on the baptism entry, in one
-- transaction: the notice (from the parish, received on the day) and its note (source 2).
CREATE PROCEDURE adn_przyjmij_zawiadomienie (ch INTEGER, rodzaj INTEGER, data_zd DATE, p INTEGER,
  miejsce VARCHAR(128), tresc VARCHAR(1024), otrzymano DATE, uwagi VARCHAR(512), kto VARCHAR(32))
RETURNS (zwd INTEGER, adn INTEGER)
AS
BEGIN
  zwd = GEN_ID(g_zawiadomienia, 1);
  adn = GEN_ID(g_adnotacje, 1);
  INSERT INTO zawiadomienia (zwd_id, zwd_f_przychodzace, zwd_rad_id, zwd_o_id, zwd_p_id, zwd_dt_utworzenia,
      zwd_dt_otrzymania, zwd_uwagi, zwd_uc, zwd_dc)
    SELECT :zwd, 1, :rodzaj, ch_o_id, :p, CURRENT_DATE, :otrzymano, :uwagi, :kto, CURRENT_TIMESTAMP
      FROM chrzty WHERE ch_id = :ch;
  INSERT INTO adnotacje (adn_id, adn_ch_id, adn_rad_id, adn_data, adn_p_id, adn_miejsce, adn_tresc, adn_zrodlo,
      adn_zwd_id, adn_uc, adn_dc)
    VALUES (:adn, :ch, :rodzaj, :data_zd, :p, :miejsce, :tresc, 2, :zwd, :kto, CURRENT_TIMESTAMP);
  SUSPEND;
END^

-- The notes follow their source in the source's own transaction: a workstation saving a
-- marriage or confirmation writes its notes and notices with it or not at all. Deleting the
-- source removes them through the cascading foreign keys. While two records of one person
-- are merged (OLVEX_SCALANIE in the transaction's context) the notes and notices move with
-- the references, untouched.
CREATE TRIGGER tr_slb_adnotacje FOR sluby
ACTIVE AFTER INSERT OR UPDATE POSITION 10
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE') IS NULL) THEN
    EXECUTE PROCEDURE adn_odswiez_slub (NEW.slb_id);
END^

CREATE TRIGGER tr_bie_adnotacje FOR bierzmowania
ACTIVE AFTER INSERT OR UPDATE POSITION 10
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE') IS NULL) THEN
    EXECUTE PROCEDURE adn_odswiez_bierzmowanie (NEW.bie_id);
END^

-- A baptism entered (or given another person) after the person's marriage or confirmation
-- was entered: the person's entries make their notes now, and no longer a notice.
CREATE TRIGGER tr_ch_adnotacje FOR chrzty
ACTIVE AFTER INSERT OR UPDATE POSITION 10
AS
DECLARE id INTEGER;
BEGIN
  IF ((INSERTING OR NEW.ch_o_id IS DISTINCT FROM OLD.ch_o_id)
      AND RDB$GET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE') IS NULL) THEN
  BEGIN
    IF (UPDATING) THEN
    BEGIN
      RDB$SET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO', '1');
      DELETE FROM adnotacje WHERE adn_ch_id = NEW.ch_id AND adn_zrodlo = 1;
      RDB$SET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO', NULL);
    END
    FOR SELECT slb_id FROM sluby WHERE slb_maz_o_id = NEW.ch_o_id OR slb_zona_o_id = NEW.ch_o_id INTO id DO
      EXECUTE PROCEDURE adn_odswiez_slub (id);
    FOR SELECT bie_id FROM bierzmowania WHERE bie_o_id = NEW.ch_o_id INTO id DO
      EXECUTE PROCEDURE adn_odswiez_bierzmowanie (id);
  END
END^

-- The parish of baptism entered later in the person's card: the person's marriage and
-- confirmation entries make their notices now (or give up the ones to the parish it replaces).
CREATE TRIGGER tr_o_adnotacje FOR osoby
ACTIVE AFTER UPDATE POSITION 10
AS
DECLARE id INTEGER;
BEGIN
  IF (NEW.o_chrzest_p_id IS DISTINCT FROM OLD.o_chrzest_p_id
      AND RDB$GET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE') IS NULL) THEN
  BEGIN
    FOR SELECT slb_id FROM sluby WHERE slb_maz_o_id = NEW.o_id OR slb_zona_o_id = NEW.o_id INTO id DO
      EXECUTE PROCEDURE adn_odswiez_slub (id);
    FOR SELECT bie_id FROM bierzmowania WHERE bie_o_id = NEW.o_id INTO id DO
      EXECUTE PROCEDURE adn_odswiez_bierzmowanie (id);
  END
END^

-- A note is never deleted by hand: a wrong note is answered by a correcting note. It goes only
-- with its baptism entry, its source entry or the note it corrects (the cascading foreign keys,
-- which delete the parent first), or when its source entry no longer asks for it (the
-- procedures above, which say so in the transaction's context).
CREATE TRIGGER tr_adn_bez_usuwania FOR adnotacje
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ADN_ZRODLO') IS NULL
      AND EXISTS (SELECT 1 FROM chrzty WHERE ch_id = OLD.adn_ch_id)
      AND (OLD.adn_slb_id IS NULL OR EXISTS (SELECT 1 FROM sluby WHERE slb_id = OLD.adn_slb_id))
      AND (OLD.adn_bie_id IS NULL OR EXISTS (SELECT 1 FROM bierzmowania WHERE bie_id = OLD.adn_bie_id))
      AND (OLD.adn_prostuje_adn_id IS NULL
           OR EXISTS (SELECT 1 FROM adnotacje WHERE adn_id = OLD.adn_prostuje_adn_id))) THEN
    EXCEPTION e_adnotacja_nieusuwalna;
END^

SET TERM ; ^

CREATE INDEX ix_zawiadomienia_o ON zawiadomienia (zwd_o_id);
