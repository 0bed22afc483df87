BEGIN_DATASET
DATASET_NAME,"payload gone"
WR_MEM,VID_DEC,missing.bin
