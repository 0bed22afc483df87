// One part, written once and included into two datasets.
BEGIN_DATASET
DATASET_NAME,"Brighter"
WR_REG,VID_DEC,1,0x09,0xA0            // Luma Brightness
INCLUDE,include-part.cmd              // its lines stand here
END_DATASET

BEGIN_DATASET
DATASET_NAME,"Darker"
WR_REG,VID_DEC,1,0x09,0x60            // Luma Brightness
INCLUDE,include-part.cmd
END_DATASET
