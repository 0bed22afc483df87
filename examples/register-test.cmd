// TEST records: each reads one register and compares it with the value
// expected; the report goes to register-test.TXT beside this file.
// TEST,<device>,<test id>,44,<44 payload bytes>
// Test ids 0x30100 to 0x301FF read one register: payload byte 1 is its
// sub-address, byte 2 the value expected; bytes 0 and 3 are filled in.
BEGIN_DATASET
DATASET_NAME,"Register test"
WR_REG,0xFC,1,0x30,0x5A
TEST,0xFC,0x30101,44,0x00,0x30,0x5A,0x00,
  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
TEST,VID_DEC,0x30102,44,0x00,0x80,0x66,0x00,   // Device ID MSB
  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
TEST,VID_DEC,0x30103,44,0x00,0x81,0x34,0x00,   // Device ID LSB
  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
  0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
END_DATASET
