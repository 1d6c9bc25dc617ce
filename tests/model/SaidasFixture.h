#pragma once

#include "EscolaFixture.h"
#include "support/GuiApp.h"
#include "support/RecordingMessageHandler.h"

#include "model/Turma.h"
#include "platform/OrvoSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A term for the outputs: names of days and hours, titles, sigla 2024/25, and a fixed clock
// (5 March 2024, 14:30) for the footers. The application folder holds the build's Word template.
class SaidasTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApp(); }

    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        COrvoSettings::SetConfigRoot(pasta.filePath(QStringLiteral("config")));
        COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral(ORVO_RECURSOS_DIR));
        TemHorario::SetRelogio([] { return CDateTime(2024, 3, 5, 14, 30, 0); });
    }
    void TearDown() override { TemHorario::SetRelogio({}); }

    // The term of a school: sigla, titles, day and hour names.
    static void PreparaEpoca(TEpoca& epoca, int dias, int horas) {
        epoca.SetSigla(QStringLiteral("2024/25"));
        epoca.SetTitulo(QStringLiteral("Escola Secundária de Exemplo"));
        epoca.SetSubTitulo(QStringLiteral("Horários do 2.º Período"));
        const QStringList dias7{QStringLiteral("Segunda"), QStringLiteral("Terça-feira"),
                                QStringLiteral("Quarta"),  QStringLiteral("Quinta"),
                                QStringLiteral("Sexta"),   QStringLiteral("Sábado"),
                                QStringLiteral("Domingo")};
        epoca.SetNomesDias(dias7.mid(0, dias));
        QStringList nomes;
        for (int h = 0; h < horas; ++h)
            nomes << QStringLiteral("%1:%2")
                         .arg(8 + (h * 50 + 30) / 60, 2, 10, QLatin1Char('0'))
                         .arg((h * 50 + 30) % 60, 2, 10, QLatin1Char('0'));
        epoca.SetNomesHoras(nomes);
    }

    // A class with its full name, the way the loader makes one.
    static TurmaHorario* AddTurma(Escola& escola, const QString& sigla, const QString& titulo) {
        escola.turmas.push_back(std::make_unique<Turma>(sigla, titulo, nullptr, nullptr));
        auto* horario =
            new TurmaHorario(escola.solucao.get(), escola.turmas.back().get(), escola.dias, escola.horas);
        escola.solucao->AddTurma(horario);
        return horario;
    }

    QString Caminho(const QString& nome) const { return pasta.filePath(nome); }

    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    ScopedMessageRecorder mensagens;
};
