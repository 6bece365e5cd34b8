C 1 WC "p.clu" (6)
C 4 RDC "p.clu" (6)
P 1 WP "q.per" (6)
P 3 RDP "q.per" (6)
V 1 WV "v.vec" 0 (6)
V 3 RDV "v.vec" (6)
S 1 WS "s.cls" (3)
S 2 RDS "s.cls" (3)
H 1 WH "h.hie" (3)
H 2 RDH "h.hie" (3)
N 1 WN "n.net" 0 (6)
N 3 RDN "n.net" (6)
N 9999 WROMX "all.omx"
N 9999 RDOMX "all.omx"
SAVEINI "o.ini"
LOADINI "o.ini"
SAVEREPORT "r.rep"
EMPTYREPORT
