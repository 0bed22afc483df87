# A unity build (-DCMAKE_UNITY_BUILD=ON, as CI builds) compiles the sources
# of a target in batches, each batch one translation unit. Files whose
# file-local names (anonymous namespaces, statics) clash with another file's
# of their batch are compiled on their own: this list, relative to src/.
# (A test file whose names would clash keeps them in a namespace of its
# own.)
set(LUMBRA_UNITY_SKIP_SRC
  chips/QMD2281AM1.cpp
  chips/QMD2281Pages.cpp
  chips/QMD2290.cpp
  chips/QMD6634Pages.cpp
  chips/QMD6637.cpp
  chips/QMD6650.cpp
  chips/QMD6650Pages.cpp
  cmdfile/RecWrMem.cpp
  cmdfile/RecWrReg.cpp
  decoder/VidDec3DYCNRPage.cpp
  decoder/VidDecAgcPage.cpp
  decoder/VidDecAnalogVideoPage.cpp
  decoder/VidDecBT656Page.cpp
  decoder/VidDecChromaDataPathPage.cpp
  decoder/VidDecComponentPage.cpp
  decoder/VidDecIfCompensationPage.cpp
  decoder/VidDecLumaDataPathPage.cpp
  decoder/VidDecMacrovisionPage.cpp
  decoder/VidDecModeSelectionPage.cpp
  decoder/VidDecOutputControlPage.cpp
  decoder/VidDecScalerPage.cpp
  decoder/VidDecScartPage.cpp
  decoder/VidDecStatusPage.cpp
  families/QMA7720GainOffsetPage.cpp
  families/QMA7720PLLPage.cpp
  families/QMD8804Sheet.cpp
  families/QMV9902.cpp
  families/QMV9902InputPage.cpp
  families/QMV9902OutputPage.cpp
  families/VidEncColorModPage.cpp
  families/VidEncDigitalInputPage.cpp
  families/VidEncStatusPage.cpp
  families/VidEncSyncPage.cpp
  regedit/MemoryEditorDlg.cpp
  regedit/RegHistogram.cpp
  res/EncoderTemplates.cpp
  res/ImageButtonResources.cpp
  res/QMD8804Templates.cpp
  res/VidDecExtraTemplates.cpp
  res/VidDecTemplates.cpp
  sim/SimQmd2281.cpp
  sim/SimQmd6634.cpp
  sim/SimQmd6637.cpp
  sim/SimQmd6650.cpp
  vbi/PalCatvTuner.cpp
)
