WR_MEM,VID_DEC,payload.hex
WR_MEM,VID_DEC,payload.c
