"""A real SMTP server for the upload tests (aiosmtpd), on 127.0.0.1 at a port the system picks.

Prints the port on its first line once it listens. Every message received is saved in OUTDIR as
N.json (envelope sender and recipients, the headers From, To and Subject decoded, the text body,
the attachment's file name) and N.attachment (the attachment's bytes).

  smtp_server.py OUTDIR USER PASSWORD [--cert PEM --key KEY] [--drop]

With a certificate the server offers STARTTLS and refuses anything else before it; without one it
offers no STARTTLS at all. --drop closes the connection when the message's data arrives.
"""

import argparse
import asyncio
import email
import email.header
import email.policy
import json
import os
import ssl

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--drop", action="store_true")
    return parser.parse_args()


def subject_lines(content):
    """The Subject header's raw lines as sent, continuation lines included."""
    lines = []
    inside = False
    for line in content.split(b"\r\n\r\n", 1)[0].split(b"\r\n"):
        if line.lower().startswith(b"subject:"):
            inside = True
        elif not (inside and line[:1] in (b" ", b"\t")):
            inside = False
        if inside:
            lines.append(line.decode("ascii"))
    return lines


class Saver:
    def __init__(self, outdir, drop):
        self.outdir = outdir
        self.drop = drop
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.drop:
            server.transport.close()
            return "421 closing"
        self.count += 1
        base = os.path.join(self.outdir, str(self.count))
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "subject_lines": subject_lines(envelope.content),
            "body": "",
            "attachment": None,
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_filename():
                record["attachment"] = part.get_filename()
                with open(base + ".attachment", "wb") as out:
                    out.write(part.get_payload(decode=True))
            elif part.get_content_type() == "text/plain":
                record["body"] = part.get_content()
        with open(base + ".json.part", "w", encoding="utf-8") as out:
            json.dump(record, out)
        os.replace(base + ".json.part", base + ".json")
        return "250 OK"


async def main():
    args = arguments()
    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    saver = Saver(args.outdir, args.drop)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(saver, hostname="localhost", tls_context=tls,
                     require_starttls=tls is not None, authenticator=authenticate,
                     auth_require_tls=tls is not None, data_size_limit=None),
        host="127.0.0.1", port=0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
