#pragma once

#include <QtGlobal>

// How far the read of an XML file has gone, told between two of its steps (a block of the file
// read, a stretch of its bytes decoded, a stretch of its text looked at, a piece of it parsed).
struct SAndamentoLeitura {
    // Units of work done of the whole read: reading the bytes, then decoding them into UTF-8,
    // then looking at them, then parsing them, each weighing about the same.
    qint64 feitos = 0;
    qint64 total = 0;
    // Bytes of the file that the parser has read, of the file's size.
    qint64 lidos = 0;
    qint64 tamanho = 0;
};
