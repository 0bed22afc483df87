// Lines before the first dataset belong to none.
VERSION, "1.2a"
 wr_reg , vid_dec ,1, 0x7F , 0x00   // comment

BEGIN_DATASET
DATASET_NAME, "Name, with blank"
WR_REG,VID_DEC,2,0x10,
0x01,0x02
dcid_pair,1,2
WR_REG,0x88,1,,0x55
WR_IND,VID_DEC,1,0x00800614,0x2A
WAIT,10
RESET,VID_DEC,5
SELECT,VID_DEC,1
END_DATASET
BEGIN_DATASET // the second
DATASET_NAME,"a//b"
WR_REG,VID_DEC,1,0x20,0x33
