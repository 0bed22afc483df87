// A TEST of internal registers: test id 0x30200 writes one register, then
// reads five internal registers through the decoder's indirect port and
// compares each, masked, with the value expected.
// Payload: byte 0 PASS or FAIL (filled in), bytes 1 and 2 the sub-address
// and data of the write, byte 3 not used; then five checks of eight bytes:
// internal address (4 bytes), mask (2), expected value (2), most
// significant byte first. A check reads the 16-bit register at the
// address's bits 9-8 and 7-0 (0x000 to 0x3FF); on the QMD6634 that is two
// bytes of its code ROM, the first the low byte. On the simulated module
// the ROM holds a test pattern: 0x0700 at 0x000,0x150E at 0x002,0x7473
// at 0x310. The last two checks are all zeros: they read 0x000 too, and
// their mask 0 makes them pass.
BEGIN_DATASET
DATASET_NAME,"Internal registers"
TEST,VID_DEC,0x30200,44,0x00,0x09,0x80,0x00,  // write 0x80 to 0x09
  0x00,0x00,0x00,0x00,0xFF,0xFF,0x07,0x00,   // 0x000 is 0x0700
  0x00,0x00,0x00,0x02,0xFF,0xFF,0x15,0x0E,   // 0x002 is 0x150E
  0x00,0x00,0x03,0x10,0x00,0xFF,0x00,0x73,   // 0x310's low byte is 0x73
  0,0,0,0,0,0,0,0,
  0,0,0,0,0,0,0,0
END_DATASET
