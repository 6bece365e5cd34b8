NETBEGIN 1
CLUBEGIN 1
PERBEGIN 1
CLSBEGIN 1
HIEBEGIN 1
VECBEGIN 1

% The karate club: read the network and the two factions after the split
N 1 RDN "karate.net" (34)
C 1 RDC "karate_factions.clu" (34)
% General information on the network
N 1 INFONET 1 1 1 (34)
% Weak and strong components
C 2 COMP 1 [2] [1] (34)
C 3 COMP 1 [1] [1] (34)
% Frequencies of the factions
C 1 INFOCLU1 1 1 1 1 1 (34)
% Draw the network: a Kamada-Kawai layout, the factions as vertex colours, saved as a picture
E 1 KAMADA
E 1 DRAW 1 0 0 0 0
E 1 JPEG 1 0 0 0 0 "karate.jpg" 100 0
% Save the results and the report
C 2 WC "weak_components.clu" (34)
N 1 WN "karate_lists.net" 1 (34)
SAVEREPORT "demo.rep"
