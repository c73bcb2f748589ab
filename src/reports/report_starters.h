// The eighteen report starters: each sets REPORTFILE and REPORTDEST for its report and
// destination, writes the control file (ARFWRITE) and, when it was written, runs the report
// writer (RMANUP).
//
//   | Report                  | REPORTFILE   | Screen "S"     | Printer "P"    | File "F"       |
//   |-------------------------|--------------|----------------|----------------|----------------|
//   | All Companies           | RPT00001.DEF | ALLCOMPANYS    | ALLCOMPANYP    | ALLCOMPANYF    |
//   | Selected Companies      | RPT00002.DEF | SELECTCOMP2S   | SELECTCOMP2P   | SELECTCOMP2F   |
//   | Unposted Miles-All      | RPT00003.DEF | UNPOSTEDS      | UNPOSTEDP      | UNPOSTEDF      |
//   | Unposted Miles-Selected | RPT00004.DEF | UNPOSTSEL2S    | UNPOSTSEL2P    | UNPOSTSEL2F    |
//   | City Report             | RPT00005.DEF | CITYREPTS      | CITYREPTP      | CITYREPTF      |
//   | Year by Year            | RPT00006.DEF | YEARBYYEAR2S   | YEARBYYEAR2P   | YEARBYYEAR2F   |
#pragma once

namespace wb::reports {

void ALLCOMPANYS();
void ALLCOMPANYP();
void ALLCOMPANYF();
void SELECTCOMP2S();
void SELECTCOMP2P();
void SELECTCOMP2F();
void UNPOSTEDS();
void UNPOSTEDP();
void UNPOSTEDF();
void UNPOSTSEL2S();
void UNPOSTSEL2P();
void UNPOSTSEL2F();
void CITYREPTS();
void CITYREPTP();
void CITYREPTF();
void YEARBYYEAR2S();
void YEARBYYEAR2P();
void YEARBYYEAR2F();

}  // namespace wb::reports
