-- When the review of the card index last kept the person ("Zachowaj"): the review leaves it
-- out until it is changed again or the review's years have passed.
ALTER TABLE osoby ADD o_przeglad_zachowana TIMESTAMP;
