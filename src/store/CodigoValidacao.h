#pragma once

#include <QString>

// The answer of a record check. The callers write on OK and, for updates, on CHAVE_MODIFICADA;
// every other code has been explained to the user already.
enum CodigoValidacao {
    VALIDACAO_OK = 0,
    VALIDACAO_CHAVE_EXISTE = 1,
    VALIDACAO_NAO_ENCONTRADO = 2,
    VALIDACAO_CAMPO_VAZIO = 3,
    VALIDACAO_VALOR_IMPOSSIVEL = 4,
    VALIDACAO_NAO_MODIFICA = 5,
    VALIDACAO_CHAVE_MODIFICADA = 6,
    VALIDACAO_ERRO = 7
};

// The first text of a refusal's box for that code.
inline QString TextoValidacao(int codigo) {
    static const char* const textos[] = {"Ok ",
                                         "Violação de chave. ",
                                         "Não foi encontrado. ",
                                         "Campo necessário está vazio. ",
                                         "Valor impossivel. ",
                                         "Impossivel modificar. ",
                                         "Chave modificada. ",
                                         "Erro. "};
    if (codigo < 0 || codigo > 7)
        return QString();
    return QString::fromUtf8(textos[codigo]);
}
