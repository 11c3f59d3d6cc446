-- Step 9: the reference rows of the margin notes (db/data/11_margin_notes.sql) and the
-- permission "Adnotacje poufne" (db/data/01_session.sql).
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (1, 'Bierzmowanie', 10, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (2, 'Małżeństwo', 20, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (3, 'Stwierdzenie nieważności małżeństwa', 30, 1, 1);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (4, 'Rozwiązanie małżeństwa', 40, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (5, 'Konwalidacja małżeństwa', 50, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (6, 'Święcenia diakonatu', 60, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (7, 'Święcenia prezbiteratu', 70, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (8, 'Święcenia biskupie', 80, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (9, 'Profesja wieczysta', 90, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (10, 'Przysposobienie (adopcja)', 100, 1, 1);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (11, 'Zmiana obrządku / przynależności do Kościoła sui iuris', 110, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (12, 'Akt formalnego wystąpienia z Kościoła', 120, 1, 1);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (13, 'Zmiana imienia lub nazwiska', 130, 1, 1);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (14, 'Uznanie ojcostwa', 140, 1, 1);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (15, 'Sprostowanie', 150, 1, 0);
INSERT INTO rodzaje_adnotacji (rad_id, rad_nazwa, rad_lp, rad_f_aktualny, rad_f_poufny) VALUES (16, 'Inna', 160, 1, 0);
SET GENERATOR g_rodzaje_adnotacji TO 16;

INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (11, 12, 'Adnotacje poufne');
