// Register set-up for a QMD6634 video decoder (configuration row VID_DEC).
// Program "Picture levels" from Tools, System Initialization.
VERSION,"1.0"

BEGIN_DATASET
DATASET_NAME,"Picture levels"
WR_REG,VID_DEC,1,0x00,0x00            // Input Select
WR_REG,VID_DEC,4,0x09,0x90,0x88,0x80,0x00  // Luma Brightness, Luma Contrast,
                                           // Chroma Saturation, Chroma Hue
END_DATASET

BEGIN_DATASET
DATASET_NAME,"Picture levels, reset values"
WR_REG,VID_DEC,4,0x09,
  0x80,0x80,0x80,0x00                 // a line that ends in "," goes on
END_DATASET

BEGIN_DATASET
DATASET_NAME,"Generic device, by its address"
WR_REG,0xFC,2,0x10,0x12,0x34          // two bytes from sub-address 0x10
WR_REG,0xFC,1,,0x10                   // no sub-address: only the data byte
END_DATASET
