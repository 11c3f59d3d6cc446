-- A starter set of the dictionaries that every parish needs from the first day; the lists
-- a parish fills with its own places and people (priests, churches, localities, schools,
-- offices) start empty. Order numbers go in tens so that entries can be put between.

-- Countries: Polska first (the default of new records).
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (1, 'Polska', 10, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (2, 'Niemcy', 20, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (3, 'Ukraina', 30, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (4, 'Białoruś', 40, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (5, 'Litwa', 50, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (6, 'Czechy', 60, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (7, 'Słowacja', 70, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (8, 'Rosja', 80, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (9, 'Wielka Brytania', 90, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (10, 'Irlandia', 100, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (11, 'Holandia', 110, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (12, 'Belgia', 120, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (13, 'Francja', 130, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (14, 'Włochy', 140, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (15, 'Austria', 150, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (16, 'Norwegia', 160, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (17, 'Szwecja', 170, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (18, 'Stany Zjednoczone Ameryki', 180, 1);
INSERT INTO panstwa (pnstw_id, pnstw_nazwa, pnstw_lp, pnstw_f_aktualny) VALUES (19, 'Kanada', 190, 1);
SET GENERATOR g_panstwa TO 19;

-- Citizenships: Polish first.
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (1, 'polskie', 10, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (2, 'niemieckie', 20, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (3, 'ukraińskie', 30, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (4, 'białoruskie', 40, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (5, 'litewskie', 50, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (6, 'czeskie', 60, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (7, 'słowackie', 70, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (8, 'rosyjskie', 80, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (9, 'brytyjskie', 90, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (10, 'amerykańskie', 100, 1);
INSERT INTO obywatelstwa (obw_id, obw_nazwa, obw_lp, obw_f_aktualny) VALUES (11, 'bez obywatelstwa', 110, 1);
SET GENERATOR g_obywatelstwa TO 11;

-- Religions and denominations: Roman Catholic first.
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (1, 'rzymskokatolickie', 10, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (2, 'greckokatolickie', 20, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (3, 'prawosławne', 30, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (4, 'ewangelicko-augsburskie', 40, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (5, 'ewangelicko-reformowane', 50, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (6, 'starokatolickie', 60, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (7, 'zielonoświątkowe', 70, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (8, 'Świadkowie Jehowy', 80, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (9, 'inne', 90, 1);
INSERT INTO wyznania (wyz_id, wyz_nazwa, wyz_lp, wyz_f_aktualny) VALUES (10, 'bezwyznaniowe', 100, 1);
SET GENERATOR g_wyznania TO 10;

-- The sixteen voivodeships.
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (1, 'dolnośląskie', 10, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (2, 'kujawsko-pomorskie', 20, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (3, 'lubelskie', 30, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (4, 'lubuskie', 40, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (5, 'łódzkie', 50, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (6, 'małopolskie', 60, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (7, 'mazowieckie', 70, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (8, 'opolskie', 80, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (9, 'podkarpackie', 90, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (10, 'podlaskie', 100, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (11, 'pomorskie', 110, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (12, 'śląskie', 120, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (13, 'świętokrzyskie', 130, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (14, 'warmińsko-mazurskie', 140, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (15, 'wielkopolskie', 150, 1);
INSERT INTO wojewodztwa (woj_id, woj_nazwa, woj_lp, woj_f_aktualny) VALUES (16, 'zachodniopomorskie', 160, 1);
SET GENERATOR g_wojewodztwa TO 16;

-- Kinds of marriage.
INSERT INTO rodzaje_slubow (rsl_id, rsl_nazwa, rsl_lp, rsl_f_aktualny) VALUES (1, 'konkordatowy', 10, 1);
INSERT INTO rodzaje_slubow (rsl_id, rsl_nazwa, rsl_lp, rsl_f_aktualny) VALUES (2, 'wyznaniowy bez skutków cywilnych', 20, 1);
INSERT INTO rodzaje_slubow (rsl_id, rsl_nazwa, rsl_lp, rsl_f_aktualny) VALUES (3, 'cywilny', 30, 1);
SET GENERATOR g_rodzaje_slubow TO 3;

-- Civil statuses.
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (1, 'kawaler', 10, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (2, 'panna', 20, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (3, 'żonaty', 30, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (4, 'zamężna', 40, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (5, 'wdowiec', 50, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (6, 'wdowa', 60, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (7, 'rozwiedziony', 70, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (8, 'rozwiedziona', 80, 1);
INSERT INTO stany_cywilne (stc_id, stc_nazwa, stc_lp, stc_f_aktualny) VALUES (9, 'w separacji', 90, 1);
SET GENERATOR g_stany_cywilne TO 9;

-- Statuses of persons.
INSERT INTO statusy_osob (sto_id, sto_nazwa, sto_lp, sto_f_aktualny) VALUES (1, 'stały mieszkaniec', 10, 1);
INSERT INTO statusy_osob (sto_id, sto_nazwa, sto_lp, sto_f_aktualny) VALUES (2, 'czasowo przebywający', 20, 1);
INSERT INTO statusy_osob (sto_id, sto_nazwa, sto_lp, sto_f_aktualny) VALUES (3, 'czasowo nieobecny', 30, 1);
INSERT INTO statusy_osob (sto_id, sto_nazwa, sto_lp, sto_f_aktualny) VALUES (4, 'wyprowadził się', 40, 1);
SET GENERATOR g_statusy_osob TO 4;

-- Statuses of families.
INSERT INTO statusy_rodzin (str_id, str_nazwa, str_lp, str_f_aktualny) VALUES (1, 'pełna', 10, 1);
INSERT INTO statusy_rodzin (str_id, str_nazwa, str_lp, str_f_aktualny) VALUES (2, 'niepełna', 20, 1);
INSERT INTO statusy_rodzin (str_id, str_nazwa, str_lp, str_f_aktualny) VALUES (3, 'wielodzietna', 30, 1);
INSERT INTO statusy_rodzin (str_id, str_nazwa, str_lp, str_f_aktualny) VALUES (4, 'zastępcza', 40, 1);
SET GENERATOR g_statusy_rodzin TO 4;

-- Living standards of families.
INSERT INTO stopy_zyciowe_rodzin (szr_id, szr_nazwa, szr_lp, szr_f_aktualny) VALUES (1, 'dobra', 10, 1);
INSERT INTO stopy_zyciowe_rodzin (szr_id, szr_nazwa, szr_lp, szr_f_aktualny) VALUES (2, 'średnia', 20, 1);
INSERT INTO stopy_zyciowe_rodzin (szr_id, szr_nazwa, szr_lp, szr_f_aktualny) VALUES (3, 'trudna', 30, 1);
INSERT INTO stopy_zyciowe_rodzin (szr_id, szr_nazwa, szr_lp, szr_f_aktualny) VALUES (4, 'bardzo trudna', 40, 1);
SET GENERATOR g_stopy_zyciowe_rodzin TO 4;

-- Types of identity documents.
INSERT INTO typy_dok_tozsamosci (tdt_id, tdt_nazwa, tdt_lp, tdt_f_aktualny) VALUES (1, 'dowód osobisty', 10, 1);
INSERT INTO typy_dok_tozsamosci (tdt_id, tdt_nazwa, tdt_lp, tdt_f_aktualny) VALUES (2, 'paszport', 20, 1);
INSERT INTO typy_dok_tozsamosci (tdt_id, tdt_nazwa, tdt_lp, tdt_f_aktualny) VALUES (3, 'karta pobytu', 30, 1);
INSERT INTO typy_dok_tozsamosci (tdt_id, tdt_nazwa, tdt_lp, tdt_f_aktualny) VALUES (4, 'legitymacja szk.', 40, 1);
SET GENERATOR g_typy_dok_tozsamosci TO 4;

-- Educations.
INSERT INTO wyksztalcenia (wyk_id, wyk_okreslenie, wyk_lp, wyk_f_aktualny) VALUES (1, 'podstawowe', 10, 1);
INSERT INTO wyksztalcenia (wyk_id, wyk_okreslenie, wyk_lp, wyk_f_aktualny) VALUES (2, 'gimnazjalne', 20, 1);
INSERT INTO wyksztalcenia (wyk_id, wyk_okreslenie, wyk_lp, wyk_f_aktualny) VALUES (3, 'zasadnicze zawodowe', 30, 1);
INSERT INTO wyksztalcenia (wyk_id, wyk_okreslenie, wyk_lp, wyk_f_aktualny) VALUES (4, 'średnie', 40, 1);
INSERT INTO wyksztalcenia (wyk_id, wyk_okreslenie, wyk_lp, wyk_f_aktualny) VALUES (5, 'policealne', 50, 1);
INSERT INTO wyksztalcenia (wyk_id, wyk_okreslenie, wyk_lp, wyk_f_aktualny) VALUES (6, 'wyższe', 60, 1);
SET GENERATOR g_wyksztalcenia TO 6;

-- A few professions.
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (1, 'rolnik', 10, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (2, 'nauczyciel', 20, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (3, 'lekarz', 30, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (4, 'pielęgniarka', 40, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (5, 'inżynier', 50, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (6, 'kierowca', 60, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (7, 'sprzedawca', 70, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (8, 'przedsiębiorca', 80, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (9, 'emeryt', 90, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (10, 'rencista', 100, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (11, 'uczeń', 110, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (12, 'student', 120, 1);
INSERT INTO zawody (zaw_id, zaw_nazwa, zaw_lp, zaw_f_aktualny) VALUES (13, 'bezrobotny', 130, 1);
SET GENERATOR g_zawody TO 13;

-- Religious practice.
INSERT INTO praktykowania (prk_id, prk_okreslenie, prk_lp, prk_f_aktualny) VALUES (1, 'praktykujący', 10, 1);
INSERT INTO praktykowania (prk_id, prk_okreslenie, prk_lp, prk_f_aktualny) VALUES (2, 'praktykujący rzadko', 20, 1);
INSERT INTO praktykowania (prk_id, prk_okreslenie, prk_lp, prk_f_aktualny) VALUES (3, 'niepraktykujący', 30, 1);
SET GENERATOR g_praktykowania TO 3;

-- Involvements in parish life.
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (1, 'ministrant', 10, 1);
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (2, 'lektor', 20, 1);
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (3, 'schola', 30, 1);
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (4, 'chór parafialny', 40, 1);
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (5, 'Caritas', 50, 1);
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (6, 'Żywy Różaniec', 60, 1);
INSERT INTO zaangazowania (zwp_id, zwp_okreslenie, zwp_lp, zwp_f_aktualny) VALUES (7, 'Ruch Światło-Życie', 70, 1);
SET GENERATOR g_zaangazowania TO 7;

-- Roles of persons in a family.
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (1, 'ojciec', 10, 1);
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (2, 'matka', 20, 1);
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (3, 'syn', 30, 1);
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (4, 'córka', 40, 1);
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (5, 'dziadek', 50, 1);
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (6, 'babcia', 60, 1);
INSERT INTO role_osob_w_rodzinie (rowr_id, rowr_nazwa, rowr_lp, rowr_f_aktualny) VALUES (7, 'inna', 70, 1);
SET GENERATOR g_role_osob_w_rodzinie TO 7;

-- Places of baptism: the parish church first.
INSERT INTO miejsca_chrztu (mch_id, mch_okreslenie, mch_lp, mch_f_aktualny) VALUES (1, 'kościół parafialny', 10, 1);
INSERT INTO miejsca_chrztu (mch_id, mch_okreslenie, mch_lp, mch_f_aktualny) VALUES (2, 'kaplica szpitalna', 20, 1);
INSERT INTO miejsca_chrztu (mch_id, mch_okreslenie, mch_lp, mch_f_aktualny) VALUES (3, 'dom (z konieczności)', 30, 1);
SET GENERATOR g_miejsca_chrztu TO 3;

-- A few causes of death.
INSERT INTO przyczyny_zgonu (pzgn_id, pzgn_okreslenie, pzgn_lp, pzgn_f_aktualny) VALUES (1, 'starość', 10, 1);
INSERT INTO przyczyny_zgonu (pzgn_id, pzgn_okreslenie, pzgn_lp, pzgn_f_aktualny) VALUES (2, 'choroba', 20, 1);
INSERT INTO przyczyny_zgonu (pzgn_id, pzgn_okreslenie, pzgn_lp, pzgn_f_aktualny) VALUES (3, 'choroba nowotworowa', 30, 1);
INSERT INTO przyczyny_zgonu (pzgn_id, pzgn_okreslenie, pzgn_lp, pzgn_f_aktualny) VALUES (4, 'zawał serca', 40, 1);
INSERT INTO przyczyny_zgonu (pzgn_id, pzgn_okreslenie, pzgn_lp, pzgn_f_aktualny) VALUES (5, 'udar mózgu', 50, 1);
INSERT INTO przyczyny_zgonu (pzgn_id, pzgn_okreslenie, pzgn_lp, pzgn_f_aktualny) VALUES (6, 'wypadek', 60, 1);
SET GENERATOR g_przyczyny_zgonu TO 6;

-- Kinds of land.
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (1, 'grunty orne', 10, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (2, 'łąki', 20, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (3, 'pastwiska', 30, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (4, 'sady', 40, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (5, 'lasy', 50, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (6, 'grunty zabudowane', 60, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (7, 'cmentarz', 70, 1);
INSERT INTO rodzaje_gruntow (rgr_id, rgr_nazwa, rgr_lp, rgr_f_aktualny) VALUES (8, 'nieużytki', 80, 1);
SET GENERATOR g_rodzaje_gruntow TO 8;

-- Units of area.
INSERT INTO jednostki_pow (jmp_id, jmp_nazwa, jmp_skrot, jmp_lp, jmp_f_aktualny) VALUES (1, 'metr kwadratowy', 'm2', 10, 1);
INSERT INTO jednostki_pow (jmp_id, jmp_nazwa, jmp_skrot, jmp_lp, jmp_f_aktualny) VALUES (2, 'ar', 'a', 20, 1);
INSERT INTO jednostki_pow (jmp_id, jmp_nazwa, jmp_skrot, jmp_lp, jmp_f_aktualny) VALUES (3, 'hektar', 'ha', 30, 1);
SET GENERATOR g_jednostki_pow TO 3;

-- Forms of holding land.
INSERT INTO formy_wladania_nieru (fwn_id, fwn_nazwa, fwn_lp, fwn_f_aktualny) VALUES (1, 'własność', 10, 1);
INSERT INTO formy_wladania_nieru (fwn_id, fwn_nazwa, fwn_lp, fwn_f_aktualny) VALUES (2, 'użytkowanie wieczyste', 20, 1);
INSERT INTO formy_wladania_nieru (fwn_id, fwn_nazwa, fwn_lp, fwn_f_aktualny) VALUES (3, 'dzierżawa', 30, 1);
INSERT INTO formy_wladania_nieru (fwn_id, fwn_nazwa, fwn_lp, fwn_f_aktualny) VALUES (4, 'użyczenie', 40, 1);
SET GENERATOR g_formy_wladania_nieru TO 4;

-- Functions of buildings.
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (1, 'kościół', 10, 1);
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (2, 'kaplica', 20, 1);
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (3, 'plebania', 30, 1);
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (4, 'dom parafialny', 40, 1);
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (5, 'dzwonnica', 50, 1);
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (6, 'budynek gospodarczy', 60, 1);
INSERT INTO funkcja_obiektu_bud (fob_id, fob_nazwa, fob_lp, fob_f_aktualny) VALUES (7, 'garaż', 70, 1);
SET GENERATOR g_funkcja_obiektu_bud TO 7;

-- States of objects.
INSERT INTO stany_obiektu (stn_id, stn_okreslenie, stn_lp, stn_f_aktualny) VALUES (1, 'bardzo dobry', 10, 1);
INSERT INTO stany_obiektu (stn_id, stn_okreslenie, stn_lp, stn_f_aktualny) VALUES (2, 'dobry', 20, 1);
INSERT INTO stany_obiektu (stn_id, stn_okreslenie, stn_lp, stn_f_aktualny) VALUES (3, 'dostateczny', 30, 1);
INSERT INTO stany_obiektu (stn_id, stn_okreslenie, stn_lp, stn_f_aktualny) VALUES (4, 'zły', 40, 1);
INSERT INTO stany_obiektu (stn_id, stn_okreslenie, stn_lp, stn_f_aktualny) VALUES (5, 'do remontu', 50, 1);
SET GENERATOR g_stany_obiektu TO 5;

-- Purposes of offerings.
INSERT INTO cele_ofiar (cof_id, cof_okreslenie, cof_lp, cof_f_aktualny) VALUES (1, 'potrzeby parafii', 10, 1);
INSERT INTO cele_ofiar (cof_id, cof_okreslenie, cof_lp, cof_f_aktualny) VALUES (2, 'remont kościoła', 20, 1);
INSERT INTO cele_ofiar (cof_id, cof_okreslenie, cof_lp, cof_f_aktualny) VALUES (3, 'misje', 30, 1);
INSERT INTO cele_ofiar (cof_id, cof_okreslenie, cof_lp, cof_f_aktualny) VALUES (4, 'cele charytatywne', 40, 1);
INSERT INTO cele_ofiar (cof_id, cof_okreslenie, cof_lp, cof_f_aktualny) VALUES (5, 'seminarium duchowne', 50, 1);
SET GENERATOR g_cele_ofiar TO 5;

-- Groups of equipment types.
INSERT INTO grupy_typow_wyp (gtw_id, gtw_nazwa, gtw_lp, gtw_f_aktualny) VALUES (1, 'meble', 10, 1);
INSERT INTO grupy_typow_wyp (gtw_id, gtw_nazwa, gtw_lp, gtw_f_aktualny) VALUES (2, 'sprzęt liturgiczny', 20, 1);
INSERT INTO grupy_typow_wyp (gtw_id, gtw_nazwa, gtw_lp, gtw_f_aktualny) VALUES (3, 'szaty liturgiczne', 30, 1);
INSERT INTO grupy_typow_wyp (gtw_id, gtw_nazwa, gtw_lp, gtw_f_aktualny) VALUES (4, 'sprzęt biurowy', 40, 1);
INSERT INTO grupy_typow_wyp (gtw_id, gtw_nazwa, gtw_lp, gtw_f_aktualny) VALUES (5, 'sprzęt nagłaśniający', 50, 1);
SET GENERATOR g_grupy_typow_wyp TO 5;

-- Kinds of numbering on visit routes: all numbers first (the default of a new stretch).
INSERT INTO rodzaje_numeracji_lo (rnl_id, rnl_nazwa, rnl_lp, rnl_f_aktualny) VALUES (1, 'wszystkie', 10, 1);
INSERT INTO rodzaje_numeracji_lo (rnl_id, rnl_nazwa, rnl_lp, rnl_f_aktualny) VALUES (2, 'parzyste', 20, 1);
INSERT INTO rodzaje_numeracji_lo (rnl_id, rnl_nazwa, rnl_lp, rnl_f_aktualny) VALUES (3, 'nieparzyste', 30, 1);
SET GENERATOR g_rodzaje_numeracji_lo TO 3;

-- Grades, 1 to 6.
INSERT INTO oceny_wyn_nauczania (own_id, own_ocena_slo, own_ocena_licz, own_lp, own_f_aktualny) VALUES (1, 'niedostateczny', 1.0, 10, 1);
INSERT INTO oceny_wyn_nauczania (own_id, own_ocena_slo, own_ocena_licz, own_lp, own_f_aktualny) VALUES (2, 'dopuszczający', 2.0, 20, 1);
INSERT INTO oceny_wyn_nauczania (own_id, own_ocena_slo, own_ocena_licz, own_lp, own_f_aktualny) VALUES (3, 'dostateczny', 3.0, 30, 1);
INSERT INTO oceny_wyn_nauczania (own_id, own_ocena_slo, own_ocena_licz, own_lp, own_f_aktualny) VALUES (4, 'dobry', 4.0, 40, 1);
INSERT INTO oceny_wyn_nauczania (own_id, own_ocena_slo, own_ocena_licz, own_lp, own_f_aktualny) VALUES (5, 'bardzo dobry', 5.0, 50, 1);
INSERT INTO oceny_wyn_nauczania (own_id, own_ocena_slo, own_ocena_licz, own_lp, own_f_aktualny) VALUES (6, 'celujący', 6.0, 60, 1);
SET GENERATOR g_oceny_wyn_nauczania TO 6;

-- Kinds of catechesis: the catechesis groups rely on these two keys.
INSERT INTO rodzaje_katechez (rktch_id, rktch_nazwa, rktch_lp, rktch_f_aktualny) VALUES (100, 'Przygotowanie do bierzmowania', 10, 1);
INSERT INTO rodzaje_katechez (rktch_id, rktch_nazwa, rktch_lp, rktch_f_aktualny) VALUES (101, 'Przygotowanie do pierwszej komunii', 20, 1);
SET GENERATOR g_rodzaje_katechez TO 101;

-- General kinds of income.
INSERT INTO ogol_rodz_przychodow (orp_id, orp_nazwa, orp_lp, orp_f_aktualny) VALUES (1, 'ofiary', 10, 1);
INSERT INTO ogol_rodz_przychodow (orp_id, orp_nazwa, orp_lp, orp_f_aktualny) VALUES (2, 'dotacje', 20, 1);
INSERT INTO ogol_rodz_przychodow (orp_id, orp_nazwa, orp_lp, orp_f_aktualny) VALUES (3, 'inne przychody', 30, 1);
SET GENERATOR g_ogol_rodz_przychodow TO 3;

-- General kinds of expense.
INSERT INTO ogol_rodz_rozchodow (orr_id, orr_nazwa, orr_lp, orr_f_aktualny) VALUES (1, 'wynagrodzenia', 10, 1);
INSERT INTO ogol_rodz_rozchodow (orr_id, orr_nazwa, orr_lp, orr_f_aktualny) VALUES (2, 'utrzymanie budynków', 20, 1);
INSERT INTO ogol_rodz_rozchodow (orr_id, orr_nazwa, orr_lp, orr_f_aktualny) VALUES (3, 'działalność duszpasterska', 30, 1);
INSERT INTO ogol_rodz_rozchodow (orr_id, orr_nazwa, orr_lp, orr_f_aktualny) VALUES (4, 'inne rozchody', 40, 1);
SET GENERATOR g_ogol_rodz_rozchodow TO 4;
