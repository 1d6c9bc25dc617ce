// The checks before a lesson export: the platform's codes for the term, the day names, the
// teaching periods read from the hour names, and the platform's period and day limits.

#include "InterchangeFixture.h"

#include "interchange/Export2Xml.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/TemposLectivos.h"

class ExportVerificacoes : public InterchangeFixture {
protected:
    std::unique_ptr<TabHora> AbreComCodigos() {
        auto tab = Abre();
        CImportXmlTables(tab.get()).Create();
        Exec("INSERT OR REPLACE INTO CodigoTurmasXml VALUES (1, '7A')");
        Exec("INSERT OR REPLACE INTO CodigoDisciplinasXml VALUES (1, 'M1', 'MAT', 'Matemática')");
        Exec("INSERT OR REPLACE INTO CodigoPlanoCursosXml VALUES (1, 'P1', 'C1', 'M1', 7, '')");
        return tab;
    }
    void NomesDias(const QStringList& nomes) {
        Exec("DELETE FROM Dias WHERE NumEpoca=1");
        for (int d = 0; d < nomes.size(); ++d)
            Exec("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) VALUES (1, ?, ?)", {d + 1, nomes[d]});
    }
};

TEST_F(ExportVerificacoes, TimesAreReadStrictly) {
    struct Caso {
        const char* texto;
        int minutos;
    };
    for (const Caso& c : {Caso{"0:50", 50}, Caso{"08:00", 480}, Caso{"23:30", 1410}, Caso{"9:05:59", 545},
                          Caso{"0815", -1}, Caso{"8.15", -1}, Caso{"24:00", -1}, Caso{"8:60", -1},
                          Caso{" 8:15", -1}, Caso{"8:15 PM", -1}, Caso{"", -1}, Caso{"٨:١٥", -1}}) {
        int m = -1;
        const bool lido = TemposLectivos::Minutos(QString::fromUtf8(c.texto), m);
        EXPECT_EQ(lido, c.minutos >= 0) << c.texto;
        if (lido) {
            EXPECT_EQ(m, c.minutos) << c.texto;
        }
    }
}

TEST_F(ExportVerificacoes, CodeTablesMustHoldTheTerm) {
    auto tab = Abre();
    CExport2Xml nonio(tab.get(), CExport2Xml::PlataformaNonio());
    // No import was ever run: not even the tables are there.
    EXPECT_FALSE(nonio.CheckXmlCodes());
    const QString nenhuma =
        QStringLiteral("Não é possivel exportar os horários para a plataforma NONIO porque ainda "
                       "não foi realizada qualquer importação para o ORVO!");
    EXPECT_EQ(recorder->errors, QStringList{nenhuma});
    // Codes of another term only.
    CImportXmlTables(tab.get()).Create();
    Exec("INSERT INTO CodigoTurmasXml VALUES (2, '7A')");
    Exec("INSERT INTO CodigoDisciplinasXml VALUES (2, 'M1', 'MAT', 'Matemática')");
    Exec("INSERT INTO CodigoPlanoCursosXml VALUES (2, 'P1', 'C1', 'M1', 7, '')");
    recorder->errors.clear();
    EXPECT_FALSE(nonio.CheckXmlCodes());
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral(
                  "Não foi realizada a importação da plataforma NONIO para a época corrente!")});
    EXPECT_EQ(recorder->icons.last(), MB_ICONINFORMATION);

    // The SiGES-DIGITALIS command adds its own message.
    recorder->errors.clear();
    CExport2Xml digitalis(tab.get(), CExport2Xml::PlataformaDigitalis());
    std::vector<BugData> erros;
    EXPECT_FALSE(digitalis.ExportaDigitalis(pasta.filePath(QStringLiteral("x.xml")), erros, nullptr));
    EXPECT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(recorder->errors.last().startsWith(QStringLiteral(
        "Não é possivel exportar os horários para o sistema SiGES-DIGITALIS porque ainda não foi "
        "realizada a importação correspondente para a época corrente!")));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("x.xml"))));
}

TEST_F(ExportVerificacoes, DayNamesMustBeWeekDays) {
    struct Caso {
        QStringList nomes;
        int dias;
        bool passa;
    };
    const QStringList semana = {QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
                                QStringLiteral("Quinta"), QStringLiteral("Sexta")};
    const Caso casos[] = {
        {semana, 5, true},
        {{QStringLiteral("segunda"), QStringLiteral("terça"), QStringLiteral("SÁBADO"),
          QStringLiteral("Domingo"), QStringLiteral("Segunda")},
         5,
         true},
        {{QStringLiteral("2ª Feira"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
          QStringLiteral("Quinta"), QStringLiteral("Sexta")},
         5,
         false},
        // Six days with five names.
        {semana, 6, false},
    };
    for (const Caso& c : casos) {
        NomesDias(c.nomes);
        auto tab = Abre();
        tab->GetEpoca()->SetNumero_Dias(c.dias);
        CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
        EXPECT_EQ(exporta.CheckDiasSemana(), c.passa)
            << c.nomes.join(QLatin1Char(',')).toStdString() << c.dias;
    }
    // The command's message names the platform's format.
    NomesDias(casos[2].nomes);
    recorder->errors.clear();
    auto tab = AbreComCodigos();
    CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaNonio());
    std::vector<BugData> erros;
    EXPECT_FALSE(exporta.ExportaNonio(pasta.filePath(QStringLiteral("x.xml")), false, erros, nullptr));
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral(
                  "Formato dos dias não está de acordo com a plataforma NONIO.\nPara exportar "
                  "correctamente os dias têm que ter o seguinte formato: Segunda, Terça, Quarta, "
                  "Quinta, Sexta, Sábado  ")});
}

TEST_F(ExportVerificacoes, TeachingPeriodsAreReadFromTheHourNames) {
    Exec("UPDATE Horas SET Nomehora='08:15-09:05' WHERE NumEpoca=1 AND Hora=1");
    Exec("UPDATE Horas SET Nomehora='Almoço', TipoHora=0 WHERE NumEpoca=1 AND Hora=5");
    {
        auto tab = Abre();
        CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaDigitalis());
        ASSERT_TRUE(exporta.ReadTimeSlots());
        const auto& periodos = exporta.GetTimeSlots();
        ASSERT_EQ(periodos.size(), 5u) << "the non-teaching hour is not a period";
        EXPECT_EQ(periodos.at(1).inicio.Format(QStringLiteral("%H:%M")), QStringLiteral("08:15"));
        EXPECT_EQ(periodos.at(1).fim.Format(QStringLiteral("%H:%M")), QStringLiteral("09:05"));
        EXPECT_EQ(periodos.count(5), 0u);
    }
    // Counted for teachers, the non-teaching hour is a period and its name fails.
    Exec("UPDATE Epocas SET Tempos_Nao_Lectivos_Docentes=1");
    for (const char* plataforma : {"NONIO", "SiGES_DIGITALIS"}) {
        recorder->errors.clear();
        auto tab = Abre();
        CExport2Xml exporta(tab.get(), QString::fromLatin1(plataforma));
        EXPECT_FALSE(exporta.ReadTimeSlots());
        EXPECT_TRUE(exporta.GetTimeSlots().empty());
        EXPECT_EQ(recorder->errors,
                  QStringList{QStringLiteral(
                                  "Formato dos tempos letivos não está de acordo com a plataforma %1.\nPara "
                                  "exportar correctamente os tempos lectivos têm que ter o seguinte formato: "
                                  "09:00 - 10:30")
                                  .arg(QLatin1String(plataforma))});
    }
    // A period written without its colon.
    Exec("UPDATE Epocas SET Tempos_Nao_Lectivos_Docentes=0");
    Exec("UPDATE Horas SET Nomehora='0815 - 0905' WHERE NumEpoca=1 AND Hora=1");
    auto tab = Abre();
    EXPECT_FALSE(CExport2Xml(tab.get(), CExport2Xml::PlataformaNonio()).ReadTimeSlots());
}

TEST_F(ExportVerificacoes, PeriodLengthAndDayLimitsOfTheInstitution) {
    struct Caso {
        const char* primeira;
        int tempo;
        double temposHora;
        const char* mensagem;
    };
    const QString duracao = QStringLiteral(
        "Duração mínima de cada periodo de horário não está de acordo com a plataforma SiGES_DIGITALIS.");
    const QString limites =
        QStringLiteral("Limites da grelha do horário não estão de acordo com o sistema SiGES-DIGITALIS.");
    for (const Caso& c : {Caso{"08:15 - 09:05", 50, 1.2, ""}, Caso{"07:55 - 09:05", 50, 1.2, "limites"},
                          Caso{"08:15 - 09:05", 45, 1.3333, ""}, Caso{"08:15 - 09:05", 45, 1.2, "duracao"},
                          Caso{"08:15 - 09:05", 0, 1.2, "duracao"}}) {
        Exec("UPDATE Horas SET Nomehora=? WHERE NumEpoca=1 AND Hora=1", {c.primeira});
        Exec("UPDATE Horas SET Nomehora='17:40 - 18:30' WHERE NumEpoca=1 AND Hora=6");
        Exec("UPDATE Epocas SET Tempos_Hora=?", {c.temposHora});
        auto tab = AbreComCodigos();
        Exec("DELETE FROM CodigoHorarioXml");
        CExport2Xml exporta(tab.get(), CExport2Xml::PlataformaDigitalis());
        ASSERT_TRUE(exporta.ReadTimeSlots());
        // Without a row the check passes.
        EXPECT_TRUE(exporta.CheckSlotDuration());
        Exec("INSERT INTO CodigoHorarioXml VALUES (1, 480, 1110, ?)", {c.tempo});
        recorder->errors.clear();
        const QString esperada = QLatin1String(c.mensagem) == QLatin1String("duracao")   ? duracao
                                 : QLatin1String(c.mensagem) == QLatin1String("limites") ? limites
                                                                                         : QString();
        EXPECT_EQ(exporta.CheckSlotDuration(), esperada.isEmpty()) << c.primeira << " " << c.tempo;
        EXPECT_EQ(recorder->errors, esperada.isEmpty() ? QStringList() : QStringList{esperada})
            << c.primeira << " " << c.tempo;
    }
}
