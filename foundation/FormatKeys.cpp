#include "foundation/FormatKeys.h"

const CFormatKeys& GetBuiltInFormatKeys() {
    static const CFormatKeys keys{
        "2A9e766A8C235373F5304b9B8228FB638ADFE4B24dD94401EDFF34c8C002EAC9",
        0x5B,
        "~Stitchora sealed record 2025-A~",
        0xEF47848Au,
        "#Stitchora file trailer 2025-B #",
    };
    return keys;
}

const CFormatKeys& GetFormatKeys() {
    return GetBuiltInFormatKeys();
}
