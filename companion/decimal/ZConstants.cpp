// Constant loaders: each call reads the stored text again, so the constant comes out
// cut to the working precision in force at the call (guard digits included).
#include "ZInternal.h"

namespace calc {

namespace {
#include "ZConstantsData.inc"

ZReal Load(const char* text) { return StrToZR(QString::fromLatin1(text)); }
} // namespace

ZReal PiZR() { return Load(kPiText); }
ZReal TwoPiZR() { return Load(kTwoPiText); }
ZReal HalfPiZR() { return Load(kHalfPiText); }
ZReal QuarterPiZR() { return Load(kQuarterPiText); }
ZReal PiDiv12ZR() { return Load(kPiDiv12Text); }
ZReal PiDiv24ZR() { return Load(kPiDiv24Text); }
ZReal PiDiv50ZR() { return Load(kPiDiv50Text); }
ZReal PiDiv100ZR() { return Load(kPiDiv100Text); }
ZReal PiDiv192ZR() { return Load(kPiDiv192Text); }
ZReal PiDiv384ZR() { return Load(kPiDiv384Text); }
ZReal PiDiv1536ZR() { return Load(kPiDiv1536Text); }
ZReal PiDiv3072ZR() { return Load(kPiDiv3072Text); }
ZReal PiDiv12288ZR() { return Load(kPiDiv12288Text); }
ZReal PiDiv24576ZR() { return Load(kPiDiv24576Text); }
ZReal PiDiv196608ZR() { return Load(kPiDiv196608Text); }
ZReal PiDiv393216ZR() { return Load(kPiDiv393216Text); }
ZReal CotPiDiv12ZR() { return Load(kCotPiDiv12Text); }
ZReal CotPiDiv50ZR() { return Load(kCotPiDiv50Text); }
ZReal CotPiDiv192ZR() { return Load(kCotPiDiv192Text); }
ZReal CotPiDiv1536ZR() { return Load(kCotPiDiv1536Text); }
ZReal CotPiDiv12288ZR() { return Load(kCotPiDiv12288Text); }
ZReal CotPiDiv196608ZR() { return Load(kCotPiDiv196608Text); }
ZReal EZR() { return Load(kEText); }
ZReal Ln2ZR() { return Load(kLn2Text); }
ZReal Ln3ZR() { return Load(kLn3Text); }
ZReal Ln10ZR() { return Load(kLn10Text); }

} // namespace calc
