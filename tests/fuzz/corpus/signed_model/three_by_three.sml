PN.
.P.
..P
