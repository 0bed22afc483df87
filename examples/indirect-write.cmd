// Internal registers of a QMD6634, written through its indirect access:
// WR_IND,<family>,<count>,<internal address>,<data>...
BEGIN_DATASET
DATASET_NAME,"VDP line table, first entry"
WR_IND,VID_DEC,1,0x00800600,0x15      // VDP_LINE_ADDR_1
WR_IND,VID_DEC,1,0x00800601,0xFF      // VDP_LINE_MODE_1
END_DATASET

BEGIN_DATASET
DATASET_NAME,"VDP line table, two entries at once"
WR_IND,VID_DEC,4,0x00800600,0x15,0xFF,0x16,0xFF
END_DATASET
