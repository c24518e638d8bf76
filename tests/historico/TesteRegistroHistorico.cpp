#include "historico/BuscaHistorico.h"
#include "historico/CadeiaHistorico.h"
#include "historico/DestinoHistorico.h"
#include "historico/ErroHistorico.h"
#include "historico/RegistroHistorico.h"
#include "historico/RegistrosTeste.h"
#include "valores/Erros.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Through the JSON text, as the database holds it.
RegistroHistorico pelaTexto(const RegistroHistorico& r, qint64 id) {
    const QByteArray texto = QJsonDocument(conteudoDoRegistro(r)).toJson(QJsonDocument::Compact);
    return registroDoConteudo(id, QJsonDocument::fromJson(texto).object());
}

DebitoRegistrado debitoComMeses(const QList<QPair<DataHora, double>>& meses) {
    DebitoRegistrado d;
    d.Saida.Resultado = ResultadoCalculo{};
    for (const auto& [mes, taxa] : meses)
        d.Saida.Memoria.MesesSelic.append({mes, taxa});
    return d;
}

DataHora mes(int ano, int mes) {
    return Datas::codificaData(ano, mes, 1);
}

} // namespace

Q_DECLARE_METATYPE(QList<DebitoRegistrado>)

// What a record holds, its content read back, the hash of the rates, the search terms and
// the canonical text the chain hashes; where the history lives.
class TesteRegistroHistorico : public QObject {
    Q_OBJECT

    QTemporaryDir fPasta;
    std::unique_ptr<FabricaRegistros> fFabrica;

private slots:
    void initTestCase() { fFabrica = std::make_unique<FabricaRegistros>(fPasta.path()); }
    void cleanupTestCase() { fFabrica.reset(); }

    void calculoGuardaOQueFoiMostrado() {
        const RegistroHistorico r =
            fFabrica->calculo(QStringLiteral("1000,00"), QStringLiteral("10/01/2020"),
                              QStringLiteral("10/04/2020"), momentoTeste(10, 14, 30, 5, 123));
        QCOMPARE(r.Tipo, TipoRegistro::Calculo);
        QCOMPARE(r.Identidade, identidadeTeste());
        QCOMPARE(r.Debitos.size(), 1);
        const DebitoRegistrado& d = r.Debitos.first();
        QCOMPARE(d.Entrada.Valor, QStringLiteral("1.000,00"));
        QCOMPARE(d.Entrada.Vencimento, Datas::codificaData(2020, 1, 10));
        QCOMPARE(r.DataPagamento, Datas::codificaData(2020, 4, 10));
        QCOMPARE(d.Exibido, (ResultadoFormatado{"91", "1,630000 %", "1.000,00", "120,00", "18,26",
                                                "1.138,26"}));
        QCOMPARE(r.Totais.Total, Moeda::deContagem(11382600));
        QCOMPARE(r.Totais.Quantidade, 1);
        QCOMPARE(r.UltimoMesTabela, d.Saida.Memoria.UltimoMesTabela);
        QVERIFY(r.UltimoMesTabela >= mes(2026, 9));
        QCOMPARE(r.HashTaxas, sha256("2020-02;0.29\n2020-03;0.34\n"));
        QCOMPARE(r.PagamentosParciais, QJsonArray());
        QCOMPARE(r.Previsao, false);

        const QJsonObject conteudo = conteudoDoRegistro(r);
        QCOMPARE(conteudo.value(QStringLiteral("emissao")).toString(),
                 QStringLiteral("2026-12-10T14:30:05.123"));
        const QJsonObject debito =
            conteudo.value(QStringLiteral("debitos")).toArray().first().toObject();
        QCOMPARE(debito.value(QStringLiteral("resultado"))
                     .toObject()
                     .value(QStringLiteral("total"))
                     .toString(),
                 QStringLiteral("1138.2600"));
        QCOMPARE(debito.value(QStringLiteral("exibido"))
                     .toObject()
                     .value(QStringLiteral("total"))
                     .toString(),
                 QStringLiteral("1.138,26"));
        QVERIFY(conteudo.contains(QStringLiteral("pagamentosParciais")));
        QVERIFY(conteudo.contains(QStringLiteral("previsao")));
    }

    void conteudoLidoDeVoltaIgual_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("cálculo") << 0;
        QTest::newRow("demonstrativo com um débito recusado") << 1;
        QTest::newRow("demonstrativo de CNPJ alfanumérico") << 2;
    }
    void conteudoLidoDeVoltaIgual() {
        QFETCH(int, caso);
        RegistroHistorico r;
        if (caso == 0)
            r = fFabrica->calculo(QStringLiteral("98765432,10"), QStringLiteral("12/01/1998"),
                                  QStringLiteral("10/09/2026"), momentoTeste(1, 8));
        else if (caso == 1)
            r = fFabrica->demonstrativo(
                QStringLiteral("João da Silva"), QStringLiteral("123.456.789-09"),
                {QStringLiteral("12/2019;10/01/2020;1000,00"),
                 QStringLiteral("01/2020;10/02/2020;250,50"),
                 QStringLiteral("02/2020;10/03/2020;12,5")},
                QStringLiteral("10/04/2020"), momentoTeste(2, 9, 15, 0, 999));
        else
            r = fFabrica->demonstrativo(QStringLiteral("Padaria Pão de Açúcar Ltda."),
                                        QStringLiteral("12.ABC.345/01DE-35"),
                                        {QStringLiteral("03/2024;10/04/2024;5432,10")},
                                        QStringLiteral("10/06/2024"), momentoTeste(3, 23, 59, 59));
        if (caso == 1) {
            QVERIFY(!r.Debitos[2].Saida.Resultado);
            QVERIFY(!r.Debitos[2].Saida.Mensagem.isEmpty());
            QCOMPARE(r.Totais.Quantidade, 2);
        }
        r.Id = 42;
        QCOMPARE(pelaTexto(r, 42), r);
    }

    void conteudoDeOutraFormaERecusado_data() {
        QTest::addColumn<QString>("membro");
        QTest::addColumn<QJsonValue>("valor");
        QTest::newRow("formato futuro") << "formato" << QJsonValue(2);
        QTest::newRow("tipo desconhecido") << "tipo" << QJsonValue(QStringLiteral("outro"));
        QTest::newRow("débitos como texto") << "debitos" << QJsonValue(QStringLiteral("[]"));
        QTest::newRow("sem totais") << "totais" << QJsonValue(QJsonValue::Undefined);
    }
    void conteudoDeOutraFormaERecusado() {
        QFETCH(QString, membro);
        QFETCH(QJsonValue, valor);
        QJsonObject conteudo = conteudoDoRegistro(
            fFabrica->calculo(QStringLiteral("1000,00"), QStringLiteral("10/01/2020"),
                              QStringLiteral("10/04/2020"), momentoTeste(10, 14)));
        if (valor.isUndefined())
            conteudo.remove(membro);
        else
            conteudo.insert(membro, valor);
        QVERIFY_THROWS_EXCEPTION(ErroConversao, registroDoConteudo(1, conteudo));
    }

    void documentoInvalidoERecusado() {
        QJsonObject conteudo = conteudoDoRegistro(
            fFabrica->demonstrativo(QStringLiteral("Ana"), QStringLiteral("123.456.789-09"),
                                    {QStringLiteral("12/2019;10/01/2020;1000,00")},
                                    QStringLiteral("10/04/2020"), momentoTeste(10, 14)));
        QJsonObject titular = conteudo.value(QStringLiteral("contribuinte")).toObject();
        titular.insert(QStringLiteral("documento"), QStringLiteral("12345678900"));
        conteudo.insert(QStringLiteral("contribuinte"), titular);
        QVERIFY_THROWS_EXCEPTION(ErroConversao, registroDoConteudo(1, conteudo));
    }

    // The rates hashed are every month summed, once, in month order, as the table holds it.
    void hashDasTaxas_data() {
        QTest::addColumn<QList<DebitoRegistrado>>("debitos");
        QTest::addColumn<QByteArray>("linhas");
        QTest::newRow("nenhum mês") << QList<DebitoRegistrado>{debitoComMeses({})} << QByteArray();
        QTest::newRow("meses repetidos e fora de ordem")
            << QList<DebitoRegistrado>{debitoComMeses({{mes(2020, 3), 0.34}, {mes(2020, 4), 0.28}}),
                                       debitoComMeses({{mes(2020, 2), 0.29}, {mes(2020, 3), 0.34}})}
            << QByteArray("2020-02;0.29\n2020-03;0.34\n2020-04;0.28\n");
        QTest::newRow("taxa sem casas e com muitas")
            << QList<DebitoRegistrado>{debitoComMeses(
                   {{mes(1998, 1), 2.0}, {mes(1998, 2), 0.1 + 0.2}})}
            << QByteArray("1998-01;2\n1998-02;0.30000000000000004\n");
        DebitoRegistrado recusado = debitoComMeses({{mes(2020, 5), 0.24}});
        recusado.Saida.Resultado.reset();
        QTest::newRow("débito recusado não conta")
            << QList<DebitoRegistrado>{recusado, debitoComMeses({{mes(2020, 2), 0.29}})}
            << QByteArray("2020-02;0.29\n");
    }
    void hashDasTaxas() {
        QFETCH(QList<DebitoRegistrado>, debitos);
        QFETCH(QByteArray, linhas);
        QCOMPARE(::hashDasTaxas(debitos), sha256(linhas));
    }

    void palavrasDoNome_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("palavras");
        QTest::newRow("acentos e pontuação")
            << "João da Silva-Ltda." << QStringList{"joao", "da", "silva", "ltda"};
        QTest::newRow("cedilha e til") << "AÇÚCAR & PÃO" << QStringList{"acucar", "pao"};
        QTest::newRow("números") << "Loja 25 de Março" << QStringList{"loja", "25", "de", "marco"};
        QTest::newRow("vazio") << "  " << QStringList{};
    }
    void palavrasDoNome() {
        QFETCH(QString, nome);
        QFETCH(QStringList, palavras);
        QCOMPARE(::palavrasDoNome(nome), palavras);
    }

    void termosDeUmDemonstrativo() {
        const RegistroHistorico r = fFabrica->demonstrativo(
            QStringLiteral("João da Silva"), QStringLiteral("123.456.789-09"),
            {QStringLiteral("12/2019;10/01/2020;1000,00"),
             QStringLiteral("01/2020;10/02/2020;1000,00")},
            QStringLiteral("10/04/2020"), momentoTeste(10, 14));
        const QStringList termos = termosDoRegistro(r);
        for (const char* t :
             {"p:joa", "p:sil", "r:2019-12", "r:2020-01", "v:10000000", "v:20000000"})
            QVERIFY2(termos.contains(QLatin1String(t)), t);
        // A word shorter than the prefix is found by the name alone.
        QVERIFY(!termos.contains(QStringLiteral("p:da")));
        QCOMPARE(nomeParaBusca(r.Titular.Nome), QStringLiteral(" joao da silva "));
        QCOMPARE(nomeParaBusca(QStringLiteral(" ,. ")), QString());
        QVERIFY(termos.contains(QStringLiteral("v:%1").arg(r.Totais.Total.contagem())));
        QStringList unicos = termos;
        QCOMPARE(unicos.removeDuplicates(), 0);
    }

    // Which criterion leads a search: the CPF or CNPJ, else the rarest term, else the moment.
    void quemConduzABusca_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("primeiro");
        QTest::newRow("a palavra mais rara") << "padaria 1234"
                                             << ""
                                             << "p:123";
        QTest::newRow("o CPF antes de tudo") << "padaria 1234"
                                             << "123.456.789-09"
                                             << "12345678909";
        QTest::newRow("sem termo, o momento") << "pa"
                                              << ""
                                              << "% pa%";
    }
    void quemConduzABusca() {
        QFETCH(QString, nome);
        QFETCH(QString, documento);
        QFETCH(QString, primeiro);
        FiltroHistorico f;
        f.Nome = nome;
        f.Documento = documento;
        QStringList contados;
        const ConsultaHistorico c =
            consultaDaBusca(f, std::nullopt, 50, [&](const QString& termo) -> qint64 {
                contados << termo;
                return termo == QLatin1String("p:123") ? 12 : 5000;
            });
        QCOMPARE(c.valores.value(0).toString(), primeiro);
        QCOMPARE(c.sql.contains(QStringLiteral("FROM termos t")), primeiro.startsWith(u'p'));
        // Terms are counted only when one of them must be chosen.
        QCOMPARE(contados.size(), documento.isEmpty() && primeiro.startsWith(u'p') ? 2 : 0);
    }

    // The canonical text is the bytes the chain hashes: its form is fixed.
    void textoCanonico() {
        LinhaHistorico l;
        l.id = 7;
        l.tipo = QStringLiteral("calculo");
        l.momento = QStringLiteral("2026-12-10T14:30:05.123");
        l.usuario = QStringLiteral("ana");
        l.maquina = QStringLiteral("estação");
        l.versao = QStringLiteral("3.02.00");
        l.valor = 10000000;
        l.total = -1;
        l.conteudo = QStringLiteral("{}");
        l.hashAnterior = hashInicial();
        l.hash = QStringLiteral("não entra");
        const QByteArray esperado = "belqor-historico 1\n"
                                    "id:1:7\n"
                                    "tipo:7:calculo\n"
                                    "momento:23:2026-12-10T14:30:05.123\n"
                                    "usuario:3:ana\n"
                                    "maquina:9:estação\n"
                                    "versao:7:3.02.00\n"
                                    "documento:0:\n"
                                    "nome:0:\n"
                                    "valor:8:10000000\n"
                                    "total:2:-1\n"
                                    "conteudo:2:{}\n"
                                    "hash_anterior:64:" +
                                    QByteArray(64, '0') + "\n";
        QCOMPARE(::textoCanonico(l), esperado);
        QCOMPARE(hashDaLinha(l), sha256(esperado));
    }

    void destinoDoTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("vazio: o arquivo do programa") << ""
                                                      << "/dados/belqor/historico.sqlite"
                                                      << "\"/dados/belqor/historico.sqlite\"";
        QTest::newRow("outro arquivo") << "/srv/escritorio/historico.sqlite"
                                       << "/srv/escritorio/historico.sqlite"
                                       << "\"/srv/escritorio/historico.sqlite\"";
        QTest::newRow("servidor") << "postgresql://ana@servidor/belqor"
                                  << "postgresql://ana@servidor:5432/belqor"
                                  << "no servidor PostgreSQL ana@servidor:5432/belqor";
        QTest::newRow("porta e IPv6") << "postgres://ana@[::1]:6543/hist"
                                      << "postgresql://ana@[::1]:6543/hist"
                                      << "no servidor PostgreSQL ana@[::1]:6543/hist";
        QTest::newRow("sem usuário") << "postgresql://servidor/belqor"
                                     << "postgresql://servidor:5432/belqor"
                                     << "no servidor PostgreSQL servidor:5432/belqor";
    }
    void destinoDoTexto() {
        QFETCH(QString, texto);
        QFETCH(QString, endereco);
        QFETCH(QString, descricao);
        const DestinoHistorico d =
            DestinoHistorico::deTexto(texto, QStringLiteral("/dados/belqor/historico.sqlite"));
        QCOMPARE(d.endereco(), endereco);
        QCOMPARE(d.descricao(), descricao);
    }

    void destinoRecusado_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("senha no endereço") << "postgresql://ana:segredo@servidor/belqor"
                                           << "a senha não vai no endereço";
        QTest::newRow("senha vazia") << "postgresql://ana:@servidor/belqor"
                                     << "a senha não vai no endereço";
        QTest::newRow("sem banco") << "postgresql://ana@servidor"
                                   << "falta o nome do banco";
        QTest::newRow("sem servidor") << "postgresql:///belqor"
                                      << "falta o servidor";
        QTest::newRow("parâmetros") << "postgresql://ana@servidor/belqor?sslmode=disable"
                                    << "não leva parâmetros";
        QTest::newRow("caminho relativo") << "historico.sqlite"
                                          << "nem um caminho completo";
    }
    void destinoRecusado() {
        QFETCH(QString, texto);
        QFETCH(QString, motivo);
        try {
            DestinoHistorico::deTexto(texto, QStringLiteral("/x/historico.sqlite"));
            QFAIL("aceito");
        } catch (const ErroHistorico& e) {
            QVERIFY2(e.mensagem().startsWith(QStringLiteral("BELQOR_HISTORICO=")),
                     qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(motivo), qPrintable(e.mensagem()));
            // The password is never repeated in a message.
            QVERIFY2(!e.mensagem().contains(QStringLiteral("segredo")), qPrintable(e.mensagem()));
        }
    }
};

QTEST_GUILESS_MAIN(TesteRegistroHistorico)
#include "TesteRegistroHistorico.moc"
