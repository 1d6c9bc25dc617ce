#pragma once

#include <libxml/xmlstring.h>

// libxml2 takes its names and texts as unsigned bytes; our literals and UTF-8 buffers are char.
inline const xmlChar* XmlStr(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}
