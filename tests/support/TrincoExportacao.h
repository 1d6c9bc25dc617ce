#pragma once

#include "model/TemHorario.h"
#include "platform/DateTime.h"
#include "platform/FileChooser.h"
#include "support/Trinco.h"

#include <QStringList>

// Blocks the worker of an export in its first timetable footer (the footers' clock) until the test
// lets it go: the test then works on the live program while the export is half-way. The footers
// read 5 March 2024, 14:30. The real clock comes back when it goes.
class TrincoExportacao : public Trinco {
public:
    TrincoExportacao() {
        TemHorario::SetRelogio([this] {
            Chega();
            return CDateTime(2024, 3, 5, 14, 30, 0);
        });
    }
    ~TrincoExportacao() {
        Solta();
        TemHorario::SetRelogio({});
    }
};

// Answers the "Exportar Para" dialog with a set path and filter (a cancel while the path is
// empty) and keeps how it was asked: title, filters, patterns, extension and proposed name.
class ChooserExportacao : public CFileChooser {
public:
    bool EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros, const QStringList& padroes,
                               const QString& extensao, const QString& nome, QString& caminho,
                               int& filtro) override {
        pedido = {titulo, filtros.join(QLatin1Char('|')), padroes.join(QLatin1Char('|')), extensao, nome};
        if (resposta.isEmpty())
            return false;
        caminho = resposta;
        filtro = filtroResposta;
        return true;
    }
    QStringList pedido;
    QString resposta;
    int filtroResposta = 1;
};
