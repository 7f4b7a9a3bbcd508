"""The simulated central's WSDL as a standard SOAP toolkit (zeep) reads it.

Usage: zeep_wsdl_check.py CENTRAL_SIM

Starts `central-sim serve` on a port the system picks, with its own test certificates, loads the
homologation WSDL over HTTPS (the test CA trusted, nothing else), finds the service "Service",
its port "CustomAuthenticationEndpoint" and the eleven operations, then calls listarPropriedade
through zeep with a WS-Security UsernameToken and checks the records it reads.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

try:
    import requests
    import zeep
    import zeep.wsse.username
except ImportError:  # python3-zeep is installed by scripts/setup
    print("python3-zeep is not installed", file=sys.stderr)
    sys.exit(77)

OPERATIONS = [
    "listarPedidos",
    "listarRepasses",
    "gerarPedido",
    "marcarPedidoCartorio",
    "marcarStatus",
    "listarPropriedade",
    "listarExigencia",
    "listarExigenciaMensagem",
    "marcarExigencia",
    "cumprirExigencia",
    "responderExigencia",
]
USER = "10987654321"
PASSWORD = "zeep1"
STATUSES = [
    {"cd_dominio": "1", "id_dominio": 1, "vl_dominio": "PAGAMENTO REALIZADO"},
    {"cd_dominio": "2", "id_dominio": 2, "vl_dominio": "EM EXECUÇÃO CARTÓRIO"},
]


class ZeepReadsTheWsdl(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = pathlib.Path(cls.folder.name)
        central_sim = sys.argv[1]
        subprocess.run([central_sim, "make-certs", str(folder)], check=True)
        seed = folder / "seed.json"
        seed.write_text(
            json.dumps({"domains": {"LISTAR_STATUS_PEDIDO": STATUSES}}), encoding="utf-8"
        )
        environment = dict(
            os.environ, SONDRELIA_CENTRAL_USER=USER, SONDRELIA_CENTRAL_PASSWORD=PASSWORD
        )
        cls.server = subprocess.Popen(
            [central_sim, "serve", "--seed", str(seed), "--cert", str(folder / "server.pem"),
             "--key", str(folder / "server.key")],
            stdout=subprocess.PIPE, env=environment, text=True)
        first = cls.server.stdout.readline().split()
        if len(first) != 2 or first[0] != "PORT":
            cls.server.kill()
            raise RuntimeError("central-sim did not start")
        session = requests.Session()
        session.trust_env = False  # the machine's CA bundle and proxies must not stand in
        session.verify = str(folder / "ca.pem")
        cls.transport = zeep.Transport(session=session)
        cls.wsdl = f"https://127.0.0.1:{first[1]}/Public/Service.svc?Wsdl"

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.folder.cleanup()

    def client(self, **options):
        return zeep.Client(self.wsdl, transport=self.transport, **options)

    def test_service_port_and_operations(self):
        client = self.client()
        self.assertIn("Service", client.wsdl.services)
        service = client.wsdl.services["Service"]
        self.assertIn("CustomAuthenticationEndpoint", service.ports)
        port = service.ports["CustomAuthenticationEndpoint"]
        self.assertEqual(port.binding_options["address"], self.wsdl.split("?")[0])
        self.assertEqual(sorted(port.binding._operations), sorted(OPERATIONS))
        action = port.binding._operations["listarPedidos"].soapaction
        self.assertEqual(action, "http://tempuri.org/IService/listarPedidos")

    def test_an_operation_answers_through_the_toolkit(self):
        token = zeep.wsse.username.UsernameToken(USER, PASSWORD)
        client = self.client(wsse=token)
        records = client.service.listarPropriedade("LISTAR_STATUS_PEDIDO", "", "")
        self.assertEqual(
            [(r.cd_dominio, r.id_dominio, r.vl_dominio) for r in records],
            [(s["cd_dominio"], s["id_dominio"], s["vl_dominio"]) for s in STATUSES])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
