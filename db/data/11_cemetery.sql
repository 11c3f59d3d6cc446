-- The kinds of graves and the cemetery's settings: a fee pays for twenty years.
INSERT INTO rodzaje_grobow (rgb_id, rgb_nazwa, rgb_lp, rgb_f_aktualny) VALUES (1, 'pojedynczy', 10, 1);
INSERT INTO rodzaje_grobow (rgb_id, rgb_nazwa, rgb_lp, rgb_f_aktualny) VALUES (2, 'podwójny', 20, 1);
INSERT INTO rodzaje_grobow (rgb_id, rgb_nazwa, rgb_lp, rgb_f_aktualny) VALUES (3, 'rodzinny', 30, 1);
INSERT INTO rodzaje_grobow (rgb_id, rgb_nazwa, rgb_lp, rgb_f_aktualny) VALUES (4, 'urnowy', 40, 1);
INSERT INTO rodzaje_grobow (rgb_id, rgb_nazwa, rgb_lp, rgb_f_aktualny) VALUES (5, 'grobowiec', 50, 1);
SET GENERATOR g_rodzaje_grobow TO 5;
INSERT INTO ustawienia_cmentarza (ucm_id, ucm_lat_oplaty, ucm_kwota_oplaty) VALUES (1, 20, NULL);
