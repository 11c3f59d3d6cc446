-- Reference rows every database needs.

-- db_ver gets its row when everything else is in place (olvex-db create writes it last):
-- a database whose creation was broken off has none.

-- The built-in administrator; its password hash is set by olvex-db create
-- (the hash of the empty password unless an administrator password is given).
INSERT INTO app_users (au_id, au_login, au_pw, au_first_name, au_last_name, au_active, au_administrator, au_note, au_business_role)
VALUES (1, 'ADMIN', 'DA39A3EE5E6B4B0D3255BFEF95601890AFD80709', NULL, 'Administrator', 1, 1, 'Konto wbudowane', 'Administrator systemu');
SET GENERATOR g_app_users TO 1;

INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (1, 10, 'Księgi metrykalne - przeglądanie');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (2, 11, 'Księgi metrykalne - wprowadzanie i poprawianie');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (3, 20, 'Intencje mszalne');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (4, 30, 'Kartoteka osób i rodzin');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (5, 40, 'Katecheza');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (6, 50, 'Księga przychodów i rozchodów');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (7, 60, 'Inwentarz i ofiarodawcy');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (8, 70, 'Kronika parafialna');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (9, 80, 'Wzory dokumentów');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (10, 90, 'Słowniki');
INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (11, 12, 'Adnotacje poufne');
