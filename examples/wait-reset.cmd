// A pause and a software reset inside a dataset.
BEGIN_DATASET
DATASET_NAME,"Reset, then set up"
RESET,VID_DEC                         // reset, then wait 100 ms
WR_REG,0xFC,1,0x20,0x01
WAIT,50                               // wait 50 ms
WR_REG,0xFC,1,0x20,0x02
RESET,VID_DEC,250                     // reset, then wait 250 ms
END_DATASET
