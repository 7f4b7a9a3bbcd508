-- Demo state of the notary stand-in: the office has been issuing certificates for a while.

ALTER SEQUENCE ID_ATO RESTART WITH 7215;
ALTER SEQUENCE ID_CUSTA RESTART WITH 15380;
