#pragma once

#include <QString>

// The databases a school begins with, each written only where no file exists yet, so that a
// school's own database is never written over: an empty school (the schema, the settings rows
// and the default day, hour and extra-hour names, no term: the school enters its own data from
// the term form on) or the demo school.
class CEscolaInicial {
public:
    enum class EResultado { Criada, JaExiste, Erro };

    // "Orvo.mdb" in the data folder, the folder made when missing; empty, with the reason in
    // erro, when there is no data folder or it cannot be made.
    static QString CaminhoPorOmissao(QString* erro);
    // The data folder, made when the path lies in it and it is missing (a new machine, where the
    // program's message names the default database there); false, with the reason in erro, when
    // it cannot be made. Any other folder is left as it is.
    static bool CriaPasta(const QString& path, QString* erro);
    // A new empty school at path (in a missing data folder too); an existing file is left alone
    // (JaExiste). Made, aviso gets what the making has to tell the user (a file beside the name set
    // aside), empty when nothing.
    static EResultado CriaVazia(const QString& path, QString* erro, QString* aviso = nullptr);
    // The demo school (normal size, lessons left to place) at path when no file is there; an
    // existing file, a school of its own even when it holds no term yet, is left alone (JaExiste).
    // aviso as for CriaVazia.
    static EResultado CriaDemo(const QString& path, QString* erro, QString* aviso = nullptr);
};
