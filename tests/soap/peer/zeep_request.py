#!/usr/bin/python3
"""Prints the request envelope that zeep, a generic SOAP client, builds from a WSDL for one
operation and its arguments (JSON: parameter name -> value; contracts as objects, arrays as
{"<item name>": [...]}).

usage: zeep_request.py WSDL OPERATION JSON
"""

import json
import sys
import warnings

warnings.simplefilter("ignore", DeprecationWarning)

import zeep  # noqa: E402
from lxml import etree  # noqa: E402


def main():
    wsdl, operation, arguments = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    client = zeep.Client(wsdl)
    envelope = client.create_message(client.service, operation, **arguments)
    sys.stdout.write(etree.tostring(envelope, encoding="unicode"))


if __name__ == "__main__":
    main()
