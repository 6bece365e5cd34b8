P.
pN
