-- The Mass hours of a typical parish church: weekdays at 7:00 and 18:00, Sundays and holy
-- days of obligation at 7:00, 9:00, 10:30, 12:00 and 18:00. The parish changes them to its own.
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (1, 0, '07:00');
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (2, 0, '18:00');
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (3, 7, '07:00');
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (4, 7, '09:00');
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (5, 7, '10:30');
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (6, 7, '12:00');
INSERT INTO godziny_mszy (gm_id, gm_dzien, gm_godzina) VALUES (7, 7, '18:00');
SET GENERATOR g_godziny_mszy TO 7;
