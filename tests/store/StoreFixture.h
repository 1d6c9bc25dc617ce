#pragma once

#include "support/QtPrintTo.h"
#include "support/RecordingMessageHandler.h"
#include "support/SchoolDatabase.h"

#include "store/TabHora.h"

#include <QDate>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>

// A small school written row by row into a fresh database: term 1 ("T1") of 5 days x 6 teaching
// hours, one room type, rooms S1 and S2, category C, teachers 1 and 2, subjects MAT and POR,
// class 7A with MAT (three lessons of 2, 2 and 1 hours) and POR (two lessons of 1 hour). Tests
// add or change rows, then open the store on the file.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Epoca(1, QStringLiteral("T1"), QDate(2024, 9, 16), 0, 5, 6);
        Nomes(1, 5, 6);
        Exec("UPDATE Definicoes SET EpocaInicio=?", {1});
        Linha("TiposSala", "Sigla Descricao", {"N", "Normal"});
        Linha("Salas", "Sigla Tipo Capacidade", {"S1", "N", 30});
        Linha("Salas", "Sigla Tipo Capacidade", {"S2", "N", 30});
        Linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"C", "Categoria", 8.0, 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {1, "AS", "Ana Silva", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {2, "BC", "Bruno Costa", "C", 22.0});
        Disciplina("MAT");
        Disciplina("POR");
        Linha("Turmas", "Sigla Titulo", {"7A", "Sétimo A"});
        Atribuicao("7A", "MAT", {2, 2, 1});
        Atribuicao("7A", "POR", {1, 1});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "7A", "MAT", "Teo", 0, 1, 100});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "7A", "POR", "Teo", 0, 2, 100});
    }

    void TearDown() override {
        if (HasFailure())
            std::cerr << "Caixas de erro:\n  " << recorder->errors.join(QStringLiteral("\n  ")).toStdString()
                      << '\n';
    }

    void Exec(const char* sql, const QVariantList& values = QVariantList()) {
        school.db->Execute(QString::fromUtf8(sql), values);
    }
    // INSERT of the named columns (blank-separated) with bound values.
    void Linha(const char* table, const char* columns, const QVariantList& values) {
        QStringList cols = QString::fromLatin1(columns).split(QLatin1Char(' '));
        for (QString& c : cols)
            c = QLatin1Char('[') + c + QLatin1Char(']');
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        school.db->Execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromLatin1(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }
    void Epoca(int num, const QString& sigla, const QDate& inicio, int pai, int dias, int horas) {
        const int dia = static_cast<int>(QDate(1899, 12, 30).daysTo(inicio));
        Linha("Epocas",
              "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
              "IndiceTabNomeHoras "
              "IndiceTabNomeHorasExtra Consolidada Visivel IDPai Inicio_Almoco Fim_Almoco Duracao_Almoco",
              {num, sigla, dia, dias, horas, 1.0, 1, 1, 1, 0, 1, pai, 0, 0, 0});
    }
    // Name set 1: days "D1".., hours "H1".. (all teaching hours), one extra hour "Apoio" (key 1).
    void Nomes(int indice, int dias, int horas) {
        for (int d = 1; d <= dias; ++d)
            Linha("Dias", "NumEpoca NumDia NomeDia", {indice, d, QStringLiteral("D%1").arg(d)});
        for (int h = 1; h <= horas; ++h)
            Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {indice, h, QStringLiteral("H%1").arg(h), 1});
        Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {indice, 1, "Apoio"});
    }
    void Disciplina(const char* sigla) {
        Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
              {sigla, sigla, 1, 0, "N"});
    }
    void Atribuicao(const QString& turma, const QString& disc, const std::vector<int>& duracoes,
                    int epoca = 1) {
        int horas = 0;
        for (int d : duracoes)
            horas += d;
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
              {epoca, turma, disc, "Teo", 0, horas, 25, static_cast<int>(duracoes.size()), 0});
        for (size_t i = 0; i < duracoes.size(); ++i)
            Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                  {epoca, turma, disc, "Teo", 0, static_cast<int>(i + 1), duracoes[i]});
    }
    void Aula(const QString& turma, const QString& disc, int dia, int hora, const QString& sala = QString(),
              int fixa = 0) {
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, turma, disc, "Teo", 0, dia, hora, sala, fixa});
    }

    // Opens the store on the school's file (the messages go to the recorder).
    std::unique_ptr<TabHora> Abre() { return std::make_unique<TabHora>(school.path, QDir::tempPath()); }

    long long Count(const QString& table, const QString& where = QStringLiteral("1=1"),
                    const QVariantList& params = QVariantList()) {
        return school.Count(table, where, params);
    }
    QVariant Scalar(const QString& sql, const QVariantList& params = QVariantList()) {
        return school.Scalar(sql, params);
    }
    // The recorded boxes, without the blanks that join their texts.
    QStringList Caixas() const {
        QStringList caixas;
        for (const QString& e : recorder->errors)
            caixas << e.trimmed();
        return caixas;
    }
    // How many recorded boxes contain the text.
    int Mensagens(const QString& texto) const {
        int n = 0;
        for (const QString& e : recorder->errors)
            n += e.contains(texto) ? 1 : 0;
        return n;
    }

    ScopedMessageRecorder recorder;
    SchoolDatabase school;
};
