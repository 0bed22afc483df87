// Lines that include-main.cmd includes: no dataset of their own.
WR_REG,VID_DEC,2,0x0A,0x80,0x80       // Luma Contrast, Chroma Saturation
WR_REG,0xFC,1,0x40,0x01
